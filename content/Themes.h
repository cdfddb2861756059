// Colour themes: the enemies, the enemy towers and the sky change together every twelve levels. Each theme
// is a palette of five colours; the four differ at a glance: day blue, sunset orange, night purple, mint.
#pragma once

#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Material.h"

namespace content {

struct Theme {
    engine::Color skyTop;
    engine::Color skyBottom; // at the horizon
    engine::Color enemy;
    engine::Color enemyTower;
    engine::Color accent; // the far ground, the ring where a hero may land, the win's confetti
};

inline const std::vector<Theme>& Themes() {
    static const std::vector<Theme> themes = {
        // Day: deep blue overhead, pale at the horizon over green fields; red enemies.
        {{0.27f, 0.55f, 0.93f, 1},
         {0.74f, 0.9f, 0.99f, 1},
         {0.88f, 0.22f, 0.2f, 1},
         {0.62f, 0.36f, 0.32f, 1},
         {0.42f, 0.78f, 0.36f, 1}},
        // Sunset: coral into gold; purple enemies.
        {{0.92f, 0.42f, 0.36f, 1},
         {1.0f, 0.82f, 0.5f, 1},
         {0.58f, 0.22f, 0.8f, 1},
         {0.46f, 0.3f, 0.5f, 1},
         {1.0f, 0.6f, 0.22f, 1}},
        // Night: ink purple over violet; orange enemies glow against it.
        {{0.1f, 0.07f, 0.27f, 1},
         {0.44f, 0.3f, 0.64f, 1},
         {0.98f, 0.55f, 0.15f, 1},
         {0.42f, 0.34f, 0.52f, 1},
         {0.8f, 0.5f, 1.0f, 1}},
        // Mint: sea green into pale mint; pink enemies.
        {{0.3f, 0.74f, 0.68f, 1},
         {0.84f, 0.98f, 0.9f, 1},
         {0.92f, 0.3f, 0.55f, 1},
         {0.34f, 0.55f, 0.5f, 1},
         {0.3f, 0.86f, 0.62f, 1}},
    };
    return themes;
}

// The sky of a theme: its colour is the top, "Horizon" the bottom, "Ground" the accent the far ground takes.
inline engine::MaterialRef SkyMaterial(const Theme& theme) {
    engine::MaterialRef sky = engine::MakeMaterial("Sky", theme.skyTop);
    sky->colors["Horizon"] = theme.skyBottom;
    sky->colors["Ground"] = theme.accent;
    return sky;
}

} // namespace content
