// The level is won: the clock stops and the win panel shows.
#pragma once

#include <string>

#include "flow/GameManagerState.h"

class GameManager_GameOverWin : public GameManagerState {
  public:
    std::string Name() const override { return "GameManager_GameOverWin"; }
    using GameManagerState::GameManagerState;
    void OnStateEnter() override;
};
