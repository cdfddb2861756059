// Loading scene: reads the save, fixes the level-list variant and loads the current level's scene.
#pragma once

#include <string>

#include "flow/GameManagerState.h"

class GameManager_Loading : public GameManagerState {
  public:
    std::string Name() const override { return "GameManager_Loading"; }
    using GameManagerState::GameManagerState;
    void OnStateEnter() override;
};
