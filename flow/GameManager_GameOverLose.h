// The level is lost: the clock stops and the lose panel opens.
#pragma once

#include "core/GameManagerState.h"

class GameManager_GameOverLose : public GameManagerState {
  public:
    using GameManagerState::GameManagerState;
    void OnStateEnter() override;
};
