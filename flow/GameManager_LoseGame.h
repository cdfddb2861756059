// The loss is confirmed: report it, maybe show an advert, play the same level again.
#pragma once

#include <string>

#include "flow/GameManagerState.h"

class GameManager_LoseGame : public GameManagerState {
  public:
    std::string Name() const override { return "GameManager_LoseGame"; }
    using GameManagerState::GameManagerState;
    void OnStateEnter() override;
};
