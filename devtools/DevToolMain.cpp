/*
 * Keeps the handed-over game manager as a reference for derived pages.
 */
#include "devtools/DevToolMain.h"

#include "flow/GameManager.h"

void DevToolMain::SetVariable(GameManager* gm) {
    gameManager = engine::Ref<GameManager>(gm);
}
