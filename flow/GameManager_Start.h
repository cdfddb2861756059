// A level scene has loaded: hands the manager around, wakes the level and waits for the first touch.
#pragma once

#include "core/GameManagerState.h"
#include "platform/engine/Routine.h"

class GameManager_Start : public GameManagerState {
  public:
    using GameManagerState::GameManagerState;
    void OnStateEnter() override;
    void Tick() override;

  private:
    static engine::Routine f_Start(engine::Ref<GameManager> gm);
};
