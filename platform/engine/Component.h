// Base of everything attached to a scene object. The engine calls the hooks in the order of the frame
// loop (see docs/architecture.md); a component overrides only the ones it needs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/ComponentType.h"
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

    // Calls `call` after `seconds` of game time, unless cancelled by name first.
    void Invoke(const std::string& name, float seconds, std::function<void()> call);
    bool IsInvoking(const std::string& name) const;
    void CancelInvoke(const std::string& name);

    // The index of the concrete type, for the engine's type tests and registries.
    int typeIndex() const { return typeIndex_; }
    uint8_t hooksOf() const { return hooks_; }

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
    int typeIndex_ = 0;
    uint8_t hooks_ = 0; // detail::HookBits
    bool enabled_ = true;
    bool created_ = false;
    bool enabledHookRun_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool listed_ = false; // in the registries: attached to an object of a loaded scene
};

namespace detail {

// True when `c` is a T (or derives from one); the answer per concrete type is found once.
template <class T> bool IsA(const Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return true;
    } else {
        static std::vector<int8_t> known; // by concrete type: 0 not yet asked, 1 a T, -1 not
        auto index = static_cast<size_t>(c->typeIndex());
        if (index == 0) return dynamic_cast<const T*>(c) != nullptr;
        if (index >= known.size()) known.resize(index + 1, 0);
        if (known[index] == 0) known[index] = dynamic_cast<const T*>(c) ? 1 : -1;
        return known[index] == 1;
    }
}

template <class T> T* As(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>)
        return static_cast<T*>(c);
    else
        return dynamic_cast<T*>(c);
}

template <class T> constexpr uint8_t HooksOf() {
    using Base = void (Component::*)();
    uint8_t bits = 0;
    if (!std::is_same_v<decltype(&T::OnPhysicsStep), Base>) bits |= kPhysicsHook;
    if (!std::is_same_v<decltype(&T::OnFrame), Base>) bits |= kFrameHook;
    if (!std::is_same_v<decltype(&T::OnAfterFrame), Base>) bits |= kAfterFrameHook;
    return bits;
}

} // namespace detail
} // namespace engine
