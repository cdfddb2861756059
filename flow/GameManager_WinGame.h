// The win is confirmed: report it, advance the level, save, maybe show an advert, load the next level.
#pragma once

#include <string>

#include "core/GameManagerState.h"

class GameManager_WinGame : public GameManagerState {
  public:
    std::string Name() const override { return "GameManager_WinGame"; }
    using GameManagerState::GameManagerState;
    void OnStateEnter() override;
};
