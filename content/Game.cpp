#include "content/Game.h"

#include <map>
#include <memory>

#include "content/LevelScene.h"
#include "content/Models.h"
#include "content/levels/LevelFile.h"
#include "content/levels/LevelLists.h"
#include "core/LevelData.h"
#include "platform/engine/Scene.h"

namespace content {

bool StartGame(const GameOptions& options, std::string& error) {
    if (options.dataFolder.empty()) {
        error = "no data folder to read the level lists from";
        return false;
    }
    const std::string& folder = options.dataFolder;
    LevelData lists;
    if (!ReadLevelLists(folder, lists, error)) return false;

    // Every level is read and checked before the game starts, so a bad file never stops a level midway.
    std::map<std::string, std::shared_ptr<LevelLayout>> layouts;
    std::shared_ptr<LevelLayout> override;
    if (!options.levelOverride.empty()) {
        override = std::make_shared<LevelLayout>();
        if (!LoadLevelFile(options.levelOverride, *override, error)) return false;
    }
    for (const auto* list : {&lists.controlVarientLevels, &lists.aVarientLevels}) {
        for (const std::string& name : *list) {
            if (layouts.count(name)) continue;
            if (override) {
                layouts[name] = override;
                continue;
            }
            auto layout = std::make_shared<LevelLayout>();
            if (!LoadLevelFile(LevelFilePath(folder, name), *layout, error)) return false;
            layouts[name] = layout;
        }
    }

    LevelData::Shipped() = lists;
    RegisterModels();
    engine::SceneManager::RegisterScene("Loading", [] { BuildLoadingScene(); });
    engine::SceneManager::RegisterScene("Main", [] { BuildMainScene(); });
    for (const auto& [name, layout] : layouts)
        engine::SceneManager::RegisterScene(name, [layout = layout] { BuildLevelScene(*layout); });
    engine::SceneManager::LoadScene("Loading");
    return true;
}

} // namespace content
