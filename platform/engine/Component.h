// Base of everything attached to a scene object. The engine calls the hooks in the order of the frame
// loop (see docs/architecture.md); a component overrides only the ones it needs.
#pragma once

#include <functional>
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace engine {
namespace detail {
class Lifecycle;
}

class GameObject;
class Transform;

class Component : public Object {
  public:
    ~Component() override = default;

    GameObject* gameObject() const { return owner_; }
    Transform* transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled, on an object that is active in the hierarchy, with its enabled hook run.
    bool isActiveAndEnabled() const { return enabledHookRun_; }

    // Runs the routine at once up to its first wait; it is then resumed by the frame loop.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Calls `call` after `seconds` of game time, unless cancelled by name first.
    void Invoke(const std::string& name, float seconds, std::function<void()> call);
    bool IsInvoking(const std::string& name) const;
    void CancelInvoke(const std::string& name);
    void CancelInvoke();

    // Lifecycle hooks.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    virtual void OnPhysicsStep() {}
    virtual void OnFrame() {}
    virtual void OnAfterFrame() {}
    virtual void OnDestroy() {}
    // The pointer went down over this object's collider.
    virtual void OnPressed() {}

  private:
    friend class GameObject;
    friend class detail::Lifecycle;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool enabledHookRun_ = false;
    bool started_ = false;
    bool destroyed_ = false;
};

} // namespace engine
