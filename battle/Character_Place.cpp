/*
 * Seats the figure in the slot a refused drag sent it back to, or else in the nearest free one,
 * and lets that slot start its fight before the old floor is considered.
 */
#include "battle/Character_Place.h"

#include "battle/Character.h"
#include "battle/CharacterStateRules.h"
#include "battle/Slot.h"
#include "battle/Tower.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"

void Character_Place::OnStateEnter() {
    Character* figure = control.get();
    if (!figure) return;
    figure->WriteHealt();
    if (Slot* back = figure->lastSlot.get()) {
        back->ConnectSlot(figure);
        back->ConnectFight();
        // Cleared so that the next placement searches by position again.
        figure->lastSlot = nullptr;
    } else if (Slot* slot = Slot::FindNearSlot(figure->transform()->position(), figure->slotType)) {
        slot->ConnectSlot(figure);
        slot->ConnectFight();
    } else {
        engine::Log::Write("Character_Place: no free slot for " + figure->gameObject()->name() +
                           ", it stays put");
        return;
    }
    Slot* seat = figure->currentSlot.get();
    // A figure still sitting on the floor it last won keeps that floor.
    if (!seat || figure->lastKillTower != seat->tower) CharacterStateRules::KillTowerControl(figure);
}
