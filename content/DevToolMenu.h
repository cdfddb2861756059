// The debug menu of a level scene: the hidden button in the top right corner and the menu's pages.
#pragma once

#include "platform/engine/Transform.h"

class DevTool;

namespace content {

// Where the hidden button sits: a small corner square, away from every control a player uses.
inline constexpr float kDevToolButtonSide = 50;

// `target` is what the transform page moves; none leaves the page without one.
DevTool* AddDevTool(engine::Transform* parent, engine::Transform* target);

} // namespace content
