/*
 * Opens a level by raising its events a frame apart and counting the attempt, while Tick waits for
 * the first press to start the gameplay timer.
 */
#include "flow/GameManager_Start.h"

#include "core/EventManager.h"
#include "flow/FlowEvents.h"
#include "flow/GameManager.h"
#include "flow/UIManager.h"
#include "platform/engine/Input.h"
#include "platform/engine/Prefs.h"
#include "sdk/ADManager.h"
#include "sdk/SDKManager.h"

void GameManager_Start::OnStateEnter() {
    if (!gm) return;
    Corvane::SDKManager::Instance()->OnLevelStartedEvent(gm->gameData->levelLoop + 1);
    gm->runUpdate = true;
    gm->StartRoutine(f_Start(gm));
}

void GameManager_Start::Tick() {
    if (!gm || !engine::Input::GetPointerDown()) return;
    // The player's first touch of the level starts the gameplay clock, once.
    if (Vessly::ADManager* ads = Vessly::ADManager::Instance()) ads->BeginGamePlayTimer();
    gm->runUpdate = false;
}

// Static, with its own reference to the manager, so it does not depend on a state object that may
// be replaced while it waits.
engine::Routine GameManager_Start::f_Start(engine::Ref<GameManager> gm) {
    EventManager::SetVariable.Raise(gm.get());
    co_await engine::NextFrame();
    EventManager::AwakeGame.Raise();
    co_await engine::NextFrame();
    EventManager::StartGame.Raise();
    int attempts = GameData::CountUp(engine::Prefs::GetInt("LevelAttempts", 0));
    engine::Prefs::SetInt("LevelAttempts", attempts);
    // Attempts 11, 21, 31 and so on ask for a review; the lower bound leaves out the first. The
    // manager may have gone during the waits.
    if (attempts >= 2 && attempts % 10 == 1 && gm && gm->uIManager) gm->uIManager->ShowReviewPopup();
}
