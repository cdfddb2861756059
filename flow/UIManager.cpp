/*
 * Hands the level's data down to the interface when SetVariable is raised. Panels get the saved
 * record, while the tutorial and the helpers get the panel they work with. A panel that is missing
 * or inactive at that moment is passed over. The play button and the review prompt go through here
 * too.
 */
#include "flow/UIManager.h"

#include <string>

#include "core/EventManager.h"
#include "flow/FlowEvents.h"
#include "core/TextTable.h"
#include "flow/GameManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "ui/GG_UI_CurrencyPanel.h"
#include "ui/GG_UI_LosePanel.h"
#include "ui/GG_UI_MapPanel.h"
#include "ui/GG_UI_Tutorial.h"
#include "ui/HelperManager.h"
#include "ui/HelperPanel.h"
#include "ui/RequestStoreReview.h"
#include "ui/SettingsPanel.h"
#include "ui/TutorialSystem.h"

void UIManager::Example::ExampleButton() {
    engine::Log::Write("Example");
}

std::string UIManager::LevelCaption(int number) {
    return core::TextTable::Numbered("level", number, "关卡------ " + std::to_string(number));
}

void UIManager::OnEnable() {
    events_ += EventManager::SetVariable.Connect(this, &UIManager::SetVariable);
}

void UIManager::OnDisable() {
    events_.Clear();
}

void UIManager::SetVariable(GameManager* gm) {
    // The label counts from 1, so levelLoop 0 shows as level 1. It uses levelLoop because that
    // goes on rising after a win even when level is sent back to an earlier scene.
    if (levelText && gm && gm->gameData) levelText->text = LevelCaption(gm->gameData->levelLoop + 1);
    // The panels see the record only, never the game manager: they sit below it.
    const GameData* record = gm ? gm->gameData : nullptr;
    if (losePanel && losePanel->isActiveAndEnabled()) losePanel->SetVariable(record);
    if (mapPanel && mapPanel->isActiveAndEnabled()) mapPanel->SetVariable(record);
    if (settingsPanel && settingsPanel->isActiveAndEnabled())
        settingsPanel->SetVariable(gm ? gm->gameData : nullptr);
    // The tutorial sits below the interface root too: the root hands it its panel.
    for (TutorialSystem* system : engine::FindObjectsOfType<TutorialSystem>())
        system->SetVariable(tutorial.get());
    if (currencyPanel && currencyPanel->isActiveAndEnabled())
        currencyPanel->SetVariable(gm ? gm->gameData : nullptr);
    // Helpers are searched for in the scene rather than held as fields, so having several or none
    // of them needs no change here.
    for (HelperManager* helper : engine::FindObjectsOfType<HelperManager>())
        helper->SetVariable(helperPanel.get());
}

void UIManager::PLAYGAME() {
    EventManager::PlayGame.Raise();
}

void UIManager::ShowReviewPopup() {
    // A stored value other than 0 keeps the prompt closed; a missing entry reads as 0 and lets it
    // open.
    if (engine::Prefs::GetInt("requestReview", 0) == 0 && reviewRequest) reviewRequest->OpenClosePanel(true);
}

void UIManager::Example_ExampleButton() {
    example.ExampleButton();
}
