/*
 * Passes each debug menu call on to the pages in list order, skipping empty references. While the
 * component is enabled, the SetVariable event supplies the game manager, whose record is kept for
 * saving. Opening and closing show either the panel or the hidden button.
 */
#include "devtools/DevTool.h"

#include "core/EventManager.h"
#include "core/GameData.h"
#include "core/SaveManager.h"
#include "flow/FlowEvents.h"
#include "flow/GameManager.h"

void DevTool::OnEnable() {
    events_ += EventManager::SetVariable.Connect(this, &DevTool::SetVariable);
}

void DevTool::OnDisable() {
    events_.Clear();
}

void DevTool::SetVariable(GameManager* gm) {
    // A null `gm` clears the record, and SAVEBUTTON then skips its final store.
    gameData = gm ? gm->gameData : nullptr;
    for (auto& tool : tools)
        if (tool) tool->SetVariable(gm);
}

void DevTool::OpenDevTool() {
    for (auto& tool : tools)
        if (tool) tool->Open();
    if (devToolHiddenButtonObj) devToolHiddenButtonObj->SetActive(false);
    if (devToolPanel) devToolPanel->SetActive(true);
}

void DevTool::CloseDevTool() {
    for (auto& tool : tools)
        if (tool) tool->Close();
    if (devToolHiddenButtonObj) devToolHiddenButtonObj->SetActive(true);
    if (devToolPanel) devToolPanel->SetActive(false);
}

void DevTool::SAVEBUTTON() {
    for (auto& tool : tools)
        if (tool) tool->Save();
    // Also stores what the pages only set in memory (the retry switch).
    if (gameData) SaveManager::Save(*gameData);
}

void DevTool::RESTARTBUTTON() {
    for (auto& tool : tools)
        if (tool) tool->Restart();
}
