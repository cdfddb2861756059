// Temporary: replaced by Tween.cpp and Physics.cpp.
#include "platform/engine/Systems.h"

namespace engine::systems {
void AdvanceTweens(float) {}
void ClearTweens() {}
void StepPhysics(float) {}
void DispatchPress(Vec2) {}
} // namespace engine::systems
