/*
 * Closes the lose panel, reports the failed level and plays the same scene again, either at once
 * or after an advert has closed or failed to show.
 */
#include "flow/GameManager_LoseGame.h"

#include <string>

#include "flow/GameManager.h"
#include "flow/UIManager.h"
#include "platform/engine/Scene.h"
#include "sdk/ADManager.h"
#include "sdk/SDKManager.h"
#include "ui/GG_UI_LosePanel.h"

namespace {

void ReloadActiveScene() {
    if (engine::Scene* active = engine::SceneManager::GetActiveScene())
        engine::SceneManager::LoadScene(active->buildIndex());
}

} // namespace

void GameManager_LoseGame::OnStateEnter() {
    if (!gm) return;
    if (gm->uIManager && gm->uIManager->losePanel) gm->uIManager->losePanel->ClosePanel();
    Corvane::SDKManager::Instance()->OnLevelFailEvent(gm->gameData->levelLoop + 1);
    Vessly::ADManager* ads = Vessly::ADManager::Instance();
    if (ads && ads->IsInterstitialAvailable()) {
        // Both outcomes reload, or a failed advert would leave the player in the lost level. The
        // handlers capture nothing of this state, which may have been replaced by then.
        ads->ShowInterstitial()
            ->OnInterstitialDismissed(*gm, [](std::string) { ReloadActiveScene(); })
            ->OnInterstitialFailedToDisplay(*gm, [](std::string, int) { ReloadActiveScene(); });
    } else {
        RestartScene();
    }
}
