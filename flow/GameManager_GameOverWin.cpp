/*
 * On entry pauses the gameplay timer, plays the win sound and activates the panel object, whose
 * whole chain of references is tested first.
 */
#include "flow/GameManager_GameOverWin.h"

#include "flow/GameManager.h"
#include "flow/UIManager.h"
#include "sdk/ADManager.h"
#include "sdk/SoundManager.h"
#include "ui/GG_UI_WinPanel.h"

void GameManager_GameOverWin::OnStateEnter() {
    if (Vessly::ADManager* ads = Vessly::ADManager::Instance()) ads->PauseGamePlayTimer();
    SoundManager::Play("win");
    if (gm && gm->uIManager && gm->uIManager->winPanel && gm->uIManager->winPanel->winPanel)
        gm->uIManager->winPanel->winPanel->SetActive(true);
}
