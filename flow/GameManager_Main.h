// The main scene: nothing to run beyond saying so.
#pragma once

#include "core/GameManagerState.h"

class GameManager_Main : public GameManagerState {
  public:
    using GameManagerState::GameManagerState;
    void OnStateEnter() override;
};
