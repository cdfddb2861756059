// The tutorial's scene data: its panel (the hand and the four gesture overlays) and, on a level that
// teaches, the path the hand shows.
#pragma once

#include <vector>

#include "content/levels/LevelFile.h"

namespace engine {
class Transform;
}
class GG_UI_Tutorial;
class TowerManager;

namespace content {

GG_UI_Tutorial* AddTutorialPanel(engine::Transform* parent);

// The captions that teach each element of a level the first time one is in view, on the interface root;
// they wait while the tutorial's own caption is up.
void AddElementCaptions(engine::Transform* uiRoot, const GG_UI_Tutorial* tutorial);

// The first level teaches until the tutorial has been finished once.
bool LevelTeaches(int levelLoop);

// The path: the hero's slot, then the drop slot of each floor of the first enemy tower that the hero
// beats in turn, weakest first, up to the win that takes the tower over. `towers` left to right.
void AddTutorial(const LevelLayout& layout, const std::vector<TowerManager*>& towers);

} // namespace content
