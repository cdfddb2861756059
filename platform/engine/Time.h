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
float timeScale();
void SetTimeScale(float scale);
// Seconds of wall-clock time since the process started.
double realtimeSinceStartup();
} // namespace engine::Time
