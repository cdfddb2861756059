// The level is won: the clock stops and the win panel shows.
#pragma once

#include "core/GameManagerState.h"

class GameManager_GameOverWin : public GameManagerState {
  public:
    using GameManagerState::GameManagerState;
    void OnStateEnter() override;
};
