#include "content/Game.h"

#include <algorithm>
#include <map>
#include <memory>

#include "content/FloorLooks.h"
#include "content/LevelScene.h"
#include "content/Models.h"
#include "content/SdkDemo.h"
#include "content/Showcase.h"
#include "content/levels/EndlessLevels.h"
#include "content/levels/LevelFile.h"
#include "content/levels/LevelLists.h"
#include "core/GameData.h"
#include "core/LevelData.h"
#include "core/SaveManager.h"
#include "core/TextTable.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Untrusted.h"
#include "sdk/ABManager.h"
#include "sdk/SdkReporter.h"
#include "shop/TowerShopData.h"

namespace content {
namespace {

// A level file checked at the start, kept as its text.
struct LevelText {
    std::string path;
    std::string text;
};

// The text was checked at the start, so it reads again as it did then.
void BuildCheckedLevel(const LevelText& level) {
    LevelLayout layout;
    std::string error;
    if (!ParseLevelText(level.text, level.path, layout, error)) {
        engine::Log::Write(error);
        return;
    }
    BuildLevelScene(layout);
}

// The shipped looks for sale; every one must be a floor look the game can build.
bool ReadShopData(const std::string& folder, TowerShopData& shop, std::string& error) {
    std::string path = folder + "/shop/tower_shop.json";
    if (!TowerShopData::ReadFile(path, &shop, &error)) return false;
    const auto& looks = FloorLooks();
    for (const ItemData& item : shop.itemDatas) {
        if (std::find(looks.begin(), looks.end(), item.towerName) != looks.end()) continue;
        error = path + ": no floor look named '" + item.towerName + "'";
        return false;
    }
    return true;
}

// Each level past the end of a list is made when its scene loads, for the number the player has reached.
void BuildEndlessLevel(const EndlessLevels& endless, const std::string& scene) {
    int number = GameData::Shipped().levelLoop + 1;
    EndlessLevels::Made made = endless.Make(number);
    if (made.fallback)
        engine::Log::Write(scene + ": no seed of " + std::to_string(made.tries) + " gives level " +
                           std::to_string(number) + " a winning order; its shipped level plays");
    BuildCheckedLevel({scene + " " + std::to_string(number), made.text});
}

// Endless play for a list whose last ten levels have their designs in the data folder; none for a run of
// one level file.
bool LoadEndless(const std::string& folder, const std::vector<std::string>& names,
                 const std::map<std::string, std::shared_ptr<const LevelText>>& texts, bool override,
                 std::shared_ptr<EndlessLevels>& endless, std::string& error) {
    endless = std::make_shared<EndlessLevels>();
    if (override) return true;
    std::vector<std::string> checked;
    for (const std::string& name : names)
        checked.push_back(texts.at(name)->text);
    return EndlessLevels::Load(folder, names, checked, *endless, error);
}

// A name in a list has no '/', so the scene never stands for a listed level.
std::string AddEndlessScene(std::shared_ptr<const EndlessLevels> endless, const std::string& scene) {
    if (!endless->Endless()) return "";
    engine::SceneManager::RegisterScene(scene, [endless, scene] { BuildEndlessLevel(*endless, scene); });
    return scene;
}

} // namespace

bool StartGame(const GameOptions& options, std::string& error) {
    if (options.dataFolder.empty()) {
        error = "no data folder to read the level lists from";
        return false;
    }
    const std::string& folder = options.dataFolder;
    LevelData lists;
    if (!ReadLevelLists(folder, lists, error)) return false;

    // Every level is read and checked before the game starts, so a bad file never stops a level midway.
    // Only its text is kept: a level's layout is some ten times larger and is made again at its load.
    std::map<std::string, std::shared_ptr<const LevelText>> texts;
    std::shared_ptr<LevelText> override;
    if (!options.levelOverride.empty()) {
        override = std::make_shared<LevelText>(LevelText{options.levelOverride, ""});
        if (!CheckLevelFile(override->path, override->text, error)) return false;
    }
    for (const auto* list : {&lists.controlVarientLevels, &lists.aVarientLevels}) {
        for (const std::string& name : *list) {
            if (texts.count(name)) continue;
            if (override) {
                texts[name] = override;
                continue;
            }
            auto level = std::make_shared<LevelText>(LevelText{LevelFilePath(folder, name), ""});
            if (!CheckLevelFile(level->path, level->text, error)) return false;
            texts[name] = level;
        }
    }

    std::shared_ptr<EndlessLevels> controlEndless, aEndless;
    if (!LoadEndless(folder, lists.controlVarientLevels, texts, override != nullptr, controlEndless, error) ||
        !LoadEndless(folder, lists.aVarientLevels, texts, override != nullptr, aEndless, error))
        return false;

    TowerShopData shop;
    if (!ReadShopData(folder, shop, error)) return false;
    std::vector<Corvane::ABGroup> abTests;
    if (!Corvane::LoadABGroups(folder + "/ab_tests.json", &abTests, &error)) return false;

    LevelData::Shipped() = lists;
    TowerShopData::Shipped() = shop;
    Corvane::ABManager::ShippedGroups() = std::move(abTests);
    Corvane::SdkReporter::resourceFolder() = folder;
    // A bad text table costs its own lines only: the game starts on the English ones or its first texts.
    std::vector<std::string> textProblems;
    core::TextTable::Use(options.locale, folder + "/text", textProblems);
    for (const std::string& problem : textProblems)
        engine::Log::Problem(problem);
    RegisterModels();
    engine::SceneManager::RegisterScene("Loading", [splash = options.splash] { BuildLoadingScene(splash); });
    engine::SceneManager::RegisterScene("Main", [] { BuildMainScene(); });
    for (const auto& [name, level] : texts)
        engine::SceneManager::RegisterScene(name, [level = level] { BuildCheckedLevel(*level); });
    LevelData::Shipped().controlEndlessScene = AddEndlessScene(controlEndless, "endless/control");
    LevelData::Shipped().aEndlessScene = AddEndlessScene(aEndless, "endless/a");
    engine::SceneManager::RegisterScene(kShowcaseScene, [] { BuildShowcaseScene(); });
    engine::SceneManager::RegisterScene(kSdkDemoScene, [] { BuildSdkDemoScene(); });
    if (options.startScene.empty()) {
        engine::SceneManager::LoadScene("Loading");
        return true;
    }
    if (!IsNamedScene(options.startScene)) {
        error = "no scene named " + engine::Quoted(options.startScene) +
                " (named scenes: " + NamedSceneList() + ")";
        return false;
    }
    // A named scene plays on the saved record, as a level would after the loading scene.
    SaveManager::Load(GameData::Shipped());
    engine::SceneManager::LoadScene(options.startScene);
    return true;
}

} // namespace content
