/*
 * On entry pauses the gameplay timer if there is an ad manager, plays the lose sound and opens the
 * panel if the scene has one.
 */
#include "flow/GameManager_GameOverLose.h"

#include "flow/GameManager.h"
#include "flow/UIManager.h"
#include "sdk/ADManager.h"
#include "sdk/SoundManager.h"
#include "ui/GG_UI_LosePanel.h"

void GameManager_GameOverLose::OnStateEnter() {
    if (Vessly::ADManager* ads = Vessly::ADManager::Instance()) ads->PauseGamePlayTimer();
    SoundManager::Play("lose");
    if (gm && gm->uIManager && gm->uIManager->losePanel) gm->uIManager->losePanel->OpenPanel();
}
