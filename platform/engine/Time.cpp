#include "platform/engine/Time.h"

#include <chrono>

#include "platform/engine/detail/WorldState.h"

namespace engine::Time {

using detail::W;

double time() {
    return W().time;
}
double unscaledTime() {
    return W().unscaledTime;
}
float deltaTime() {
    return W().deltaTime;
}
float unscaledDeltaTime() {
    return W().unscaledDeltaTime;
}
float fixedDeltaTime() {
    return World::Current().def().physics.step;
}
int64_t frameCount() {
    return W().frame;
}
float timeScale() {
    return W().timeScale;
}
void SetTimeScale(float scale) {
    W().timeScale = scale < 0 ? 0 : scale;
}

double ambientTime() {
    return W().time - W().rested;
}
bool resting() {
    return W().resting;
}
void SetRestAfter(float seconds) {
    W().restAfter = seconds < 0 ? 0 : seconds;
}
void NoteActivity() {
    W().lastActivity = W().unscaledTime;
    W().resting = false;
}

double realtimeSinceStartup() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace engine::Time
