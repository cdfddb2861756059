// The main scene: nothing to run beyond saying so.
#pragma once

#include <string>

#include "flow/GameManagerState.h"

class GameManager_Main : public GameManagerState {
  public:
    std::string Name() const override { return "GameManager_Main"; }
    using GameManagerState::GameManagerState;
    void OnStateEnter() override;
};
