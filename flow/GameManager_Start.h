// A level scene has loaded: hands the manager around, wakes the level and waits for the first touch.
#pragma once

#include <string>

#include "flow/GameManagerState.h"
#include "platform/engine/Routine.h"

class GameManager_Start : public GameManagerState {
  public:
    std::string Name() const override { return "GameManager_Start"; }
    using GameManagerState::GameManagerState;
    void OnStateEnter() override;
    void Tick() override;

  private:
    static engine::Routine f_Start(engine::Ref<GameManager> gm);
};
