#include "ui/GG_UI_CurrencyPanel.h"

#include "core/EventManager.h"

void GG_UI_CurrencyPanel::OnEnable() {
    EventManager::SetVariable.Add(this, &GG_UI_CurrencyPanel::SetVariable);
    EventManager::GameOver.Add(this, &GG_UI_CurrencyPanel::GameOver);
}

void GG_UI_CurrencyPanel::OnDisable() {
    EventManager::SetVariable.Remove(this, &GG_UI_CurrencyPanel::SetVariable);
    EventManager::GameOver.Remove(this, &GG_UI_CurrencyPanel::GameOver);
}

// The balance and the reward screen are not built yet.
void GG_UI_CurrencyPanel::SetVariable(GameManager*) {}
void GG_UI_CurrencyPanel::GameOver(bool) {}
