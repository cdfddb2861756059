// The loss is confirmed: report it, maybe show an advert, play the same level again.
#pragma once

#include "core/GameManagerState.h"

class GameManager_LoseGame : public GameManagerState {
  public:
    using GameManagerState::GameManagerState;
    void OnStateEnter() override;
};
