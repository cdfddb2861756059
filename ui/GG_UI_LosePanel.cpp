/*
 * Switches the lose panel and its retry button, and answers the two choices: going on raises the
 * LoseGame event, retrying loads the active scene again.
 */
#include "ui/GG_UI_LosePanel.h"

#include "core/EventManager.h"
#include "core/GameData.h"
#include "platform/engine/Scene.h"

void GG_UI_LosePanel::SetVariable(const GameData* data) {
    // Without a record the button stays as it was.
    if (retryButton && data) retryButton->SetActive(data->retryButton);
}

void GG_UI_LosePanel::OpenPanel() {
    if (losePanel) losePanel->SetActive(true);
}

void GG_UI_LosePanel::ClosePanel() {
    if (losePanel) losePanel->SetActive(false);
}

void GG_UI_LosePanel::OpenClosePanel(bool active) {
    if (active)
        OpenPanel();
    else
        ClosePanel();
}

void GG_UI_LosePanel::LoseGame() {
    EventManager::LoseGame.Raise();
}

void GG_UI_LosePanel::RestartLevel() {
    if (engine::Scene* active = engine::SceneManager::GetActiveScene())
        engine::SceneManager::LoadScene(active->buildIndex());
}
