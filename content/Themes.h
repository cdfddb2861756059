// Colour themes: the enemies, the enemy towers and the sky change together every twelve levels.
#pragma once

#include <vector>

#include "platform/engine/Color.h"

namespace content {

struct Theme {
    engine::Color enemy;
    engine::Color enemyTower;
    engine::Color sky;
};

inline const std::vector<Theme>& Themes() {
    static const std::vector<Theme> themes = {
        {{0.86f, 0.22f, 0.2f, 1}, {0.62f, 0.36f, 0.32f, 1}, {0.53f, 0.78f, 0.95f, 1}},
        {{0.6f, 0.25f, 0.85f, 1}, {0.42f, 0.33f, 0.58f, 1}, {0.98f, 0.75f, 0.55f, 1}},
        {{0.95f, 0.55f, 0.1f, 1}, {0.55f, 0.45f, 0.3f, 1}, {0.55f, 0.9f, 0.75f, 1}},
        {{0.2f, 0.7f, 0.35f, 1}, {0.3f, 0.5f, 0.38f, 1}, {0.2f, 0.25f, 0.45f, 1}},
    };
    return themes;
}

} // namespace content
