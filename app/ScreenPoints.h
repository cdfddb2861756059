// Where the things a player touches are on the screen, in 720 x 1280 screen pixels, for programs that
// drive the game from outside as a finger would (the browser's tests). None when the thing is not there.
#pragma once

#include <optional>
#include <string>

#include "platform/engine/Math.h"

namespace app {

// The middle of the hero's collider, where a press picks it up.
std::optional<engine::Vec2> HeroPoint();
// Where a slot stands, numbered as dumps number it.
std::optional<engine::Vec2> SlotPoint(int tower, int floor, int slot);
// The middle of a button that a press there would reach now (pressable and not covered).
std::optional<engine::Vec2> ButtonPoint(const std::string& name);
// "hero", "slot T F S" or "button NAME" as {"x":X,"y":Y}, or null.
std::string ScreenPointJson(const std::string& what);

} // namespace app
