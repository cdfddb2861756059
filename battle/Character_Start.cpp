/*
 * Seats a figure, records the tower it belongs to, and for a Friendly starter runs a routine that
 * gathers the towers and opens two of them. With no slot found it logs and stops, so neither the
 * tower nor the routine is set up.
 */
#include "battle/Character_Start.h"

#include "battle/Character.h"
#include "battle/Slot.h"
#include "battle/Tower.h"
#include "battle/TowerManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"

void Character_Start::OnStateEnter() {
    Character* figure = control.get();
    if (!figure) return;
    figure->WriteHealt();
    Slot* slot = Slot::FindNearSlot(figure->transform()->position(), figure->slotType);
    if (!slot) {
        engine::Log::Write("Character_Start: no free slot for " + figure->gameObject()->name() +
                           ", it stays put");
        return;
    }
    // Set before the routine starts, because f_Start relies on it to tell the figure's own tower
    // from the others.
    if (slot->tower) figure->myTower = slot->tower->gameObject()->GetComponentInParent<TowerManager>();
    slot->ConnectSlot(figure);
    if (figure->startSlotType == SlotType::Friendly) figure->StartRoutine(f_Start(control));
}

engine::Routine Character_Start::f_Start(engine::Ref<Character> control) {
    control->allTowers.clear();
    for (TowerManager* tower : engine::FindObjectsOfType<TowerManager>())
        control->allTowers.emplace_back(tower);
    control->enemyTowers.insert(control->enemyTowers.end(), control->allTowers.begin(),
                                control->allTowers.end());
    // The list was filled with every tower found, so the figure's own has to come out before the
    // nearest enemy is chosen.
    std::erase(control->enemyTowers, control->myTower);
    control->currentEnemyTower = control->NearEnemyTower();

    // Every tower blocks its slots one frame after its start; open the two in play one frame after that.
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    // The figure may have been destroyed during the two frames of waiting.
    if (!control) co_return;
    if (control->myTower) control->myTower->SetActiveAllSlot(SlotType::Null);
    if (control->currentEnemyTower) control->currentEnemyTower->SetActiveAllSlot(SlotType::Null);
}
