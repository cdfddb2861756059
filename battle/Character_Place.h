// Seats the hero where it was dropped, starts a fight there if enemies face it, and retires the floor of
// the previous won fight.
#pragma once

#include <string>

#include "battle/CharacterState.h"

class Character_Place : public CharacterState {
  public:
    std::string Name() const override { return "Character_Place"; }
    using CharacterState::CharacterState;

    void OnStateEnter() override;
};
