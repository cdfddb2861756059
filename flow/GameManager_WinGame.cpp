#include "flow/GameManager_WinGame.h"

#include <string>

#include "core/SaveManager.h"
#include "flow/GameManager.h"
#include "flow/UIManager.h"
#include "platform/engine/Scene.h"
#include "sdk/ADManager.h"
#include "sdk/SDKManager.h"
#include "ui/GG_UI_CurrencyPanel.h"
#include "ui/GG_UI_WinPanel.h"

namespace {

// Also what an advert's closing leads to; the data assets outlive the scene, the manager may not.
void LoadCurrentLevel(engine::Ref<GameManager> gm) {
    if (!gm) return;
    std::string scene = gm->LevelSceneName(gm->gameData->level);
    if (!scene.empty()) engine::SceneManager::LoadScene(scene);
}

} // namespace

void GameManager_WinGame::OnStateEnter() {
    if (!gm) return;
    GameData& data = *gm->gameData;
    Corvane::SDKManager::Instance()->OnLevelCompletedEvent(data.levelLoop + 1);
    data.level = GameData::CountUp(data.level);
    data.levelLoop = GameData::CountUp(data.levelLoop);
    // After the last scene of a list without endless play, play goes on from the 73rd for ever.
    bool loops = gm->EndlessScene().empty();
    if (loops && data.levelLoop >= 2 && data.level >= static_cast<int>(gm->VariantLevels().size()))
        data.level = 72;
    data.level = gm->LevelPosition(data.level);
    // The reward's coins are in the record already: they and the advance are one save.
    SaveManager::Save(data);
    GG_UI_CurrencyPanel* reward = gm->uIManager ? gm->uIManager->currencyPanel.get() : nullptr;
    if (reward && reward->Counting())
        gm->StartRoutine(f_GoOnAfterCount(gm, reward));
    else
        GoOn(gm);
}

engine::Routine GameManager_WinGame::f_GoOnAfterCount(engine::Ref<GameManager> gm,
                                                      engine::Ref<GG_UI_CurrencyPanel> reward) {
    co_await engine::Until([reward] { return !reward || !reward->Counting(); });
    GoOn(gm);
}

void GameManager_WinGame::GoOn(engine::Ref<GameManager> gm) {
    if (!gm) return;
    if (gm->uIManager && gm->uIManager->winPanel && gm->uIManager->winPanel->winPanel)
        gm->uIManager->winPanel->winPanel->SetActive(false);
    Vessly::ADManager* ads = Vessly::ADManager::Instance();
    if (ads && ads->IsInterstitialAvailable()) {
        ads->ShowInterstitial()
            ->OnInterstitialDismissed(*gm, [gm](std::string) { LoadCurrentLevel(gm); })
            ->OnInterstitialFailedToDisplay(*gm, [gm](std::string, int) { LoadCurrentLevel(gm); });
    } else {
        LoadCurrentLevel(gm);
    }
}
