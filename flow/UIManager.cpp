#include "flow/UIManager.h"

#include <string>

#include "core/EventManager.h"
#include "flow/GameManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "ui/GG_UI_Tutorial.h"
#include "ui/RequestStoreReview.h"
#include "ui/TutorialSystem.h"

void UIManager::Example::ExampleButton() {
    engine::Log::Write("Example");
}

void UIManager::OnEnable() {
    events_ += EventManager::SetVariable.Connect(this, &UIManager::SetVariable);
}

void UIManager::OnDisable() {
    events_.Clear();
}

void UIManager::SetVariable(GameManager* gm) {
    if (levelText && gm && gm->gameData)
        levelText->text = "关卡------ " + std::to_string(gm->gameData->levelLoop + 1);
    // The tutorial sits below the interface root and cannot ask it: the root hands it its panel.
    for (TutorialSystem* system : engine::FindObjectsOfType<TutorialSystem>())
        system->SetVariable(tutorial.get());
}

void UIManager::PLAYGAME() {
    EventManager::PlayGame.Raise();
}

void UIManager::ShowReviewPopup() {
    if (engine::Prefs::GetInt("requestReview", 0) == 0 && reviewRequest) reviewRequest->OpenClosePanel(true);
}

void UIManager::Example_ExampleButton() {
    example.ExampleButton();
}
