// Base of the game manager's states, from the loading scene to the next level.
#pragma once

#include <concepts>

#include "core/State.h"
#include "platform/engine/Ref.h"

class GameManager;

class GameManagerState : public State {
  public:
    // Templated so that this header needs only the owner's name.
    template <class Owner>
    requires std::derived_from<Owner, GameManager>
    explicit GameManagerState(Owner* owner) : State(owner->gameObject()), gm(owner) {}

  protected:
    engine::Ref<GameManager> gm;
};
