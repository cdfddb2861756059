// The arithmetic of power numbers: every figure's power is a 32-bit whole number, whatever a fight or
// an upgrade does to it. The game and the level solver both count with these, so they agree.
#pragma once

#include <cstdint>

// a + b held inside the 32-bit range (a fight adds the enemies' sum to the hero's power).
int32_t AddPowers(int64_t a, int64_t b);

// The power stored from an upgraded value: truncated toward zero, held inside the 32-bit range.
int32_t PowerFromFloat(float value, int32_t whenNotANumber);
