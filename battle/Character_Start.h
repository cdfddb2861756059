// Seats a figure in the nearest free slot of its type; the hero then opens its own and the nearest enemy
// tower.
#pragma once

#include <string>

#include "battle/CharacterState.h"
#include "platform/engine/Routine.h"

class Character_Start : public CharacterState {
  public:
    std::string Name() const override { return "Character_Start"; }
    using CharacterState::CharacterState;

    void OnStateEnter() override;

  private:
    // Runs on the figure, so it lives on when the figure moves to another state.
    static engine::Routine f_Start(engine::Ref<Character> control);
};
