#include "shop/TowerShopPanel.h"

#include "core/EventManager.h"

void TowerShopPanel::OnEnable() {
    events_ += EventManager::SetVariable.Connect(this, &TowerShopPanel::SetVariable);
}

void TowerShopPanel::OnDisable() {
    events_.Clear();
}

void TowerShopPanel::SetVariable(GameManager*) {
    StartRoutine(f_SetVariable());
}

// At the end of the frame every tower takes the look in use at once.
engine::Routine TowerShopPanel::f_SetVariable() {
    co_await engine::EndOfFrame();
    if (EventManager::ChangeTowerMesh.Count() > 0)
        EventManager::ChangeTowerMesh.Raise(lookInUse, 0.0f, false);
}
