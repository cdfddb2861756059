// Base of the user-interface root's states.
#pragma once

#include <concepts>

#include "core/State.h"
#include "platform/engine/Ref.h"

class UIManager;

class UIManagerState : public State {
  public:
    // Templated so that this header needs only the owner's name.
    template <class Owner>
    requires std::derived_from<Owner, UIManager>
    explicit UIManagerState(Owner* owner) : State(owner->gameObject()), manager(owner) {}

  protected:
    engine::Ref<UIManager> manager;
};
