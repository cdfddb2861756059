// The engine clock. `time` is the game time at the start of the current frame.
#pragma once

#include <cstdint>

namespace engine::Time {
double time();
double unscaledTime();
float deltaTime();
float unscaledDeltaTime();
float fixedDeltaTime();
int64_t frameCount();
} // namespace engine::Time
