/*
 * Forwards a component's enabling, routines and delayed calls to the engine's Lifecycle, passing
 * the component itself so the work is tied to it. Little is decided here beyond the owner check
 * and skipping changes that change nothing.
 */
#include "platform/engine/Component.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/detail/Lifecycle.h"

namespace engine {

int detail::NewComponentTypeIndex() {
    static int next = 0;
    return ++next; // 0 stays "not made by AddComponent"
}

Transform* Component::transform() const {
    // Null until the component is attached to an object.
    return owner_ ? owner_->transform() : nullptr;
}

void Component::SetEnabled(bool on) {
    // Setting the same value again stops here, so the lifecycle hears only of real changes, and by
    // then the flag already holds the new value.
    if (enabled_ == on) return;
    enabled_ = on;
    detail::Lifecycle::EnabledChanged(this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return detail::Lifecycle::StartRoutine(this, std::move(routine));
}
void Component::StopRoutine(RoutineHandle handle) {
    detail::Lifecycle::StopRoutine(handle);
}
void Component::Invoke(const std::string& name, float seconds, std::function<void()> call) {
    detail::Lifecycle::AddDelayedCall(this, name, seconds, std::move(call));
}
bool Component::IsInvoking(const std::string& name) const {
    return detail::Lifecycle::HasDelayedCall(this, name);
}
void Component::CancelInvoke(const std::string& name) {
    detail::Lifecycle::CancelDelayedCalls(this, &name);
}
bool RoutineHandle::IsRunning() const {
    return detail::Lifecycle::IsRoutineRunning(*this);
}

} // namespace engine
