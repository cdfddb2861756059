// Base of the camera manager's states.
#pragma once

#include <concepts>

#include "core/State.h"
#include "platform/engine/Ref.h"

class CameraManager;

class CameraManagerState : public State {
  public:
    // Templated so that this header needs only the owner's name.
    template <class Owner>
    requires std::derived_from<Owner, CameraManager>
    explicit CameraManagerState(Owner* owner) : State(owner->gameObject()), manager(owner) {}

  protected:
    engine::Ref<CameraManager> manager;
};
