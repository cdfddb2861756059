// What the towers stand in: a ground they stand on, a plinth under each tower, and a far horizon of hills
// and distant towers in the theme's colours, all built from primitives. Nothing of it takes part in play.
#pragma once

#include <cstddef>

#include "content/Themes.h"

namespace content {

// The ground's top: the posts under a bottom floor reach down to it.
float GroundTop();

// For a level of `towers` towers spaced along x from 0, in the colours of `theme` (its place in the list
// varies the horizon's shapes).
void AddScenery(size_t towers, const Theme& theme, size_t themeIndex);

} // namespace content
