#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace engine {

Transform* Component::transform() const {
    return owner_ ? owner_->transform() : nullptr;
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    Engine::EnabledChanged(this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return Engine::StartRoutine(this, std::move(routine));
}
void Component::StopRoutine(RoutineHandle handle) {
    Engine::StopRoutine(handle);
}
void Component::StopAllRoutines() {
    Engine::StopRoutinesOf(this);
}

void Component::Invoke(const std::string& name, float seconds, std::function<void()> call) {
    Engine::AddDelayedCall(this, name, seconds, std::move(call));
}
bool Component::IsInvoking(const std::string& name) const {
    return Engine::HasDelayedCall(this, name);
}
void Component::CancelInvoke(const std::string& name) {
    Engine::CancelDelayedCalls(this, &name);
}
void Component::CancelInvoke() {
    Engine::CancelDelayedCalls(this, nullptr);
}

bool RoutineHandle::IsRunning() const {
    return Engine::IsRoutineRunning(*this);
}

} // namespace engine
