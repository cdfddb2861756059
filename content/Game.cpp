#include "content/Game.h"

#include <cstdlib>
#include <map>
#include <memory>

#include "content/LevelScene.h"
#include "content/levels/LevelFile.h"
#include "content/levels/LevelLists.h"
#include "core/LevelData.h"
#include "platform/engine/Scene.h"

namespace content {

std::string DefaultDataFolder() {
    if (const char* env = std::getenv("FLOORFALL_DATA"); env && *env) return env;
    return FLOORFALL_DATA_DIR;
}

bool StartGame(const GameOptions& options, std::string& error) {
    std::string folder = options.dataFolder.empty() ? DefaultDataFolder() : options.dataFolder;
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
    engine::SceneManager::RegisterScene("Loading", [] { BuildLoadingScene(); });
    engine::SceneManager::RegisterScene("Main", [] { BuildMainScene(); });
    for (const auto& [name, layout] : layouts)
        engine::SceneManager::RegisterScene(name, [layout] { BuildLevelScene(*layout); });
    engine::SceneManager::LoadScene("Loading");
    return true;
}

} // namespace content
