// Builds the objects of a level scene from a checked level file (see docs/levels.md).
#pragma once

#include "content/levels/LevelFile.h"

namespace content {

// Called inside a scene builder: the objects go into the scene being loaded.
void BuildLevelScene(const LevelLayout& layout);

// The loading scene and the main scene hold only their game manager.
void BuildLoadingScene();
void BuildMainScene();

} // namespace content
