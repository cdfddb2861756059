// The win is paid: report it, advance the level and save it with the reward's coins; once a claimed reward
// has counted up, maybe show an advert and load the next level.
#pragma once

#include <string>

#include "flow/GameManagerState.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

class GameManager;
class GG_UI_CurrencyPanel;

class GameManager_WinGame : public GameManagerState {
  public:
    std::string Name() const override { return "GameManager_WinGame"; }
    using GameManagerState::GameManagerState;
    void OnStateEnter() override;

  private:
    // Runs on the manager and dies with it; the state object itself is replaced at any later raise.
    static engine::Routine f_GoOnAfterCount(engine::Ref<GameManager> gm,
                                            engine::Ref<GG_UI_CurrencyPanel> reward);
    static void GoOn(engine::Ref<GameManager> gm);
};
