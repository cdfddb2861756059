/*
 * Reads the clock out of the shared world state and sets when the world rests; nothing here moves
 * time forward.
 */
#include "platform/engine/Time.h"

#include "platform/engine/detail/WorldState.h"

namespace engine::Time {

using detail::W;

double time() {
    return W().time;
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

double ambientTime() {
    return W().time - W().rested;
}
bool resting() {
    return W().resting;
}
// A negative wait is kept as 0, which means never rest.
void SetRestAfter(float seconds) {
    W().restAfter = seconds < 0 ? 0 : seconds;
}
float restAfter() {
    return W().restAfter;
}
void NoteActivity() {
    W().lastActivity = W().unscaledTime;
    W().resting = false;
}

} // namespace engine::Time
