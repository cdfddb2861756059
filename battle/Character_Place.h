// Seats the hero where it was dropped, starts a fight there if enemies face it, and retires the floor of
// the previous won fight.
#pragma once

#include "core/CharacterState.h"

class Character_Place : public CharacterState {
  public:
    using CharacterState::CharacterState;

    void OnStateEnter() override;
};
