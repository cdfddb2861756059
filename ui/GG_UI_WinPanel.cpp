/*
 * Toggles the win panel and raises the win event on confirmation.
 */
#include "ui/GG_UI_WinPanel.h"

#include "core/EventManager.h"

void GG_UI_WinPanel::SetActive(bool value) {
    if (winPanel) winPanel->SetActive(value);
}

void GG_UI_WinPanel::WinGame() {
    EventManager::WinGame.Raise();
}
