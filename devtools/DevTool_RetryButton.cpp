/*
 * Copies the retry flag from the game data to a toggle and back, without saving to storage itself.
 */
#include "devtools/DevTool_RetryButton.h"

#include "core/GameData.h"
#include "flow/GameManager.h"

void DevTool_RetryButton::Open() {
    if (toggle && gameManager) toggle->SetIsOn(gameManager->gameData->retryButton);
}

void DevTool_RetryButton::Save() {
    if (toggle && gameManager) gameManager->gameData->retryButton = toggle->isOn();
}
