#include "ui/GG_UI_CurrencyPanel.h"

#include "core/EventManager.h"

void GG_UI_CurrencyPanel::OnEnable() {
    events_ += EventManager::SetVariable.Connect(this, &GG_UI_CurrencyPanel::SetVariable);
    events_ += EventManager::GameOver.Connect(this, &GG_UI_CurrencyPanel::GameOver);
}

void GG_UI_CurrencyPanel::OnDisable() {
    events_.Clear();
}

// The balance and the reward screen are not built yet.
void GG_UI_CurrencyPanel::SetVariable(GameManager*) {}
void GG_UI_CurrencyPanel::GameOver(bool) {}
