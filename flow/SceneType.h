// Which kind of scene a game manager runs in.
#pragma once

#include <string>

enum class SceneType { Game = 0, Loading = 1, Main = 2 };

inline std::string SceneTypeName(SceneType type) {
    switch (type) {
    case SceneType::Game:
        return "Game";
    case SceneType::Loading:
        return "Loading";
    case SceneType::Main:
        return "Main";
    }
    return std::to_string(static_cast<int>(type));
}
