// Loading scene: reads the save, fixes the level-list variant and loads the current level's scene.
#pragma once

#include "core/GameManagerState.h"

class GameManager_Loading : public GameManagerState {
  public:
    using GameManagerState::GameManagerState;
    void OnStateEnter() override;
};
