#include "shop/TowerShopPanel.h"

#include "core/EventManager.h"

void TowerShopPanel::OnEnable() {
    EventManager::SetVariable.Add(this, &TowerShopPanel::SetVariable);
}

void TowerShopPanel::OnDisable() {
    EventManager::SetVariable.Remove(this, &TowerShopPanel::SetVariable);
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
