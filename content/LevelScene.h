// Builds the objects of a level scene from a checked level file (see docs/levels.md).
#pragma once

#include <vector>

#include "content/levels/LevelFile.h"

class Character;
class GameManager;
class TowerManager;

namespace content {

struct LevelParts {
    GameManager* gameManager = nullptr;
    // Left to right, the hero's first.
    std::vector<TowerManager*> towers;
    std::vector<Character*> enemies;
};

// The objects of a level scene; a staged scene builds on them. Only a level that may teach carries the
// tutorial, and then only where the first level is played for the first time.
LevelParts BuildLevel(const LevelLayout& layout, bool mayTeach);

// Called inside a scene builder: the objects go into the scene being loaded.
void BuildLevelScene(const LevelLayout& layout);

// The loading scene and the main scene hold only their game manager.
void BuildLoadingScene(bool splash);
void BuildMainScene();

} // namespace content
