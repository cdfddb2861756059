// Base of a figure's states: start, take and place.
#pragma once

#include <concepts>

#include "core/State.h"
#include "platform/engine/Ref.h"

class Character;

class CharacterState : public State {
  public:
    // Templated so that this header needs only the owner's name.
    template <class Owner>
    requires std::derived_from<Owner, Character>
    explicit CharacterState(Owner* owner) : State(owner->gameObject()), control(owner) {}

  protected:
    engine::Ref<Character> control;
};
