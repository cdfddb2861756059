#include "platform/engine/Time.h"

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

} // namespace engine::Time
