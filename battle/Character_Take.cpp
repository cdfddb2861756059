#include "battle/Character_Take.h"

#include "battle/BattleEvents.h"
#include "battle/Character.h"
#include "battle/Slot.h"
#include "core/EventManager.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "sdk/HapticFeedbackManager.h"
#include "sdk/SoundManager.h"

namespace {

void Refuse(Character& figure, engine::Vec3 where) {
    figure.refusedAt = engine::Time::time();
    figure.refusedPoint = where;
}

void GoBack(Character& figure) {
    Refuse(figure, figure.transform()->position());
    figure.lastSlot = figure.currentSlot;
    EventManager::CharacterPlace.Raise(&figure);
}

} // namespace

void Character_Take::OnStateEnter() {
    HapticFeedbackManager::SetHapticImpact(ImpactType::Selection);
    Character* figure = control.get();
    if (!figure) return;
    figure->runUpdate = true;
    // Before PLAY it stays put, so it does not lift either.
    figure->feel.Hold(figure->playerDontMove);
    if (figure->currentSlot) figure->currentSlot->DisConnectSlot(figure);
}

void Character_Take::Tick() {
    Character* figure = control.get();
    if (!figure) return;
    if (!figure->playerDontMove) {
        // Before play starts the hero stays put, and letting go seats it back in its slot: no later
        // release (PLAY's own) may drop it.
        if (engine::Input::GetPointerUp()) GoBack(*figure);
        return;
    }
    if (!figure->cam) return;
    ray = figure->cam->ScreenPointToRay(engine::Input::pointerPosition());
    auto found = engine::Physics::Raycast(ray, engine::Physics::kInfinity, figure->movementLayers);
    // A release over nothing goes unseen: the drag ends only over a hit.
    if (!found) return;
    hit = *found;
    targetPos = {hit.point.x, hit.point.y, figure->selectedDistance};
    figure->transform()->SetPosition(targetPos);

    engine::Vec3 here = figure->transform()->position();
    Slot* nearest = Slot::FindNearSlot(here, figure->slotType);
    // Released away from every slot: back where it came from.
    bool seated = nearest && engine::Vec3::Distance(here, nearest->transform()->position()) < kSeatDistance;
    figure->dropTarget = seated ? nearest : nullptr;
    if (!engine::Input::GetPointerUp()) return;
    if (!seated) {
        figure->lastSlot = figure->currentSlot;
        Refuse(*figure, here);
        figure->feel.Refused(here);
    } else {
        figure->feel.Landed();
    }
    SoundManager::Play(seated ? "drop" : "refuse");
    EventManager::CharacterPlace.Raise(figure);
}

void Character_Take::OnStateExit() {
    HapticFeedbackManager::SetHapticImpact(ImpactType::Rigid);
    if (Character* figure = control.get()) {
        figure->runUpdate = false;
        figure->dropTarget = nullptr;
        figure->feel.Hold(false);
    }
}
