// The progress bars' scene data: the stepped bar of the level's towers at the top of the screen, and a
// plain bar for the splash screen.
#pragma once

#include <vector>

namespace engine {
class Transform;
}
class GG_UI_ProgressBar_Slider;
class GG_UI_LevelProgress;
class TowerManager;

namespace content {

// `towers` left to right, the hero's first.
GG_UI_LevelProgress* AddLevelProgress(engine::Transform* parent, const std::vector<TowerManager*>& towers,
                                      int levelNumber);

// A bar without level numbers or pictures, shown from the start.
GG_UI_ProgressBar_Slider* AddPlainBar(engine::Transform* parent, float centerY, float width, int order);

} // namespace content
