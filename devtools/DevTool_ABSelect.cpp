/*
 * Shows the player's level-list variant in a dropdown as its enum number, then on saving casts the
 * choice back and stores the game data at once.
 */
#include "devtools/DevTool_ABSelect.h"

#include "core/GameData.h"
#include "core/SaveManager.h"
#include "flow/GameManager.h"

void DevTool_ABSelect::Open() {
    if (dropdown && gameManager) dropdown->SetValue(static_cast<int>(gameManager->gameData->aBVarient));
}

void DevTool_ABSelect::Save() {
    if (!dropdown || !gameManager) return;
    GameData& data = *gameManager->gameData;
    data.aBVarient = static_cast<ABVarient>(dropdown->value());
    SaveManager::Save(data);
}
