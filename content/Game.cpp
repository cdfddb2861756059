#include "content/Game.h"

#include <fstream>
#include <map>
#include <memory>

#include "content/LevelFile.h"
#include "content/LevelScene.h"
#include "content/Models.h"
#include "core/LevelData.h"
#include "platform/engine/Scene.h"

namespace content {
namespace {

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// One level name a line; '#' starts a comment.
bool ReadList(const std::string& path, std::vector<std::string>& names, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ":1:1: cannot be read";
        return false;
    }
    std::string line;
    int row = 0;
    while (std::getline(in, line)) {
        ++row;
        std::string name = Trim(line.substr(0, line.find('#')));
        if (name.empty()) continue;
        if (name.find_first_of("/\\") != std::string::npos || name.front() == '.') {
            error = path + ":" + std::to_string(row) + ":1: '" + name + "' is not a level name";
            return false;
        }
        names.push_back(name);
    }
    if (names.empty()) {
        error = path + ":1:1: the list names no level";
        return false;
    }
    return true;
}

} // namespace

bool StartGame(const GameOptions& options, std::string& error) {
    if (options.dataFolder.empty()) {
        error = "no data folder to read the level lists from";
        return false;
    }
    const std::string& folder = options.dataFolder;
    LevelData lists;
    if (!ReadList(folder + "/levels/control.txt", lists.controlVarientLevels, error)) return false;
    if (!ReadList(folder + "/levels/a.txt", lists.aVarientLevels, error)) return false;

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
            if (!LoadLevelFile(folder + "/levels/" + name + ".csv", *layout, error)) return false;
            layouts[name] = layout;
        }
    }

    LevelData::Shipped() = lists;
    RegisterModels();
    engine::SceneManager::RegisterScene("Loading", [] { BuildLoadingScene(); });
    engine::SceneManager::RegisterScene("Main", [] { BuildMainScene(); });
    for (const auto& [name, layout] : layouts)
        engine::SceneManager::RegisterScene(name, [layout] { BuildLevelScene(*layout); });
    engine::SceneManager::LoadScene("Loading");
    return true;
}

} // namespace content
