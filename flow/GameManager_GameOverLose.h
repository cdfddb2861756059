// The level is lost: the clock stops and the lose panel opens.
#pragma once

#include <string>

#include "flow/GameManagerState.h"

class GameManager_GameOverLose : public GameManagerState {
  public:
    std::string Name() const override { return "GameManager_GameOverLose"; }
    using GameManagerState::GameManagerState;
    void OnStateEnter() override;
};
