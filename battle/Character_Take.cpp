#include "battle/Character_Take.h"

#include "battle/Character.h"
#include "battle/Slot.h"
#include "core/EventManager.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/Transform.h"
#include "sdk/HapticFeedbackManager.h"
#include "sdk/SoundManager.h"

void Character_Take::OnStateEnter() {
    HapticFeedbackManager::SetHapticImpact(ImpactType::Selection);
    Character* figure = control.get();
    if (!figure) return;
    figure->runUpdate = true;
    if (figure->currentSlot) figure->currentSlot->DisConnectSlot(figure);
}

void Character_Take::Tick() {
    Character* figure = control.get();
    if (!figure || !figure->playerDontMove || !figure->cam) return;
    ray = figure->cam->ScreenPointToRay(engine::Input::pointerPosition());
    auto found = engine::Physics::Raycast(ray, engine::Physics::kInfinity, figure->movementLayers);
    // A release over nothing goes unseen: the drag ends only over a hit.
    if (!found) return;
    hit = *found;
    targetPos = {hit.point.x, hit.point.y, figure->selectedDistance};
    figure->transform()->SetPosition(targetPos);

    if (!engine::Input::GetPointerUp()) return;
    engine::Vec3 here = figure->transform()->position();
    Slot* nearest = Slot::FindNearSlot(here, figure->slotType);
    // Released away from every slot: back where it came from.
    bool seated = nearest && engine::Vec3::Distance(here, nearest->transform()->position()) < kSeatDistance;
    if (!seated) figure->lastSlot = figure->currentSlot;
    SoundManager::Play(seated ? "drop" : "refuse");
    EventManager::CharacterPlace.Raise(figure);
}

void Character_Take::OnStateExit() {
    HapticFeedbackManager::SetHapticImpact(ImpactType::Rigid);
    if (Character* figure = control.get()) figure->runUpdate = false;
}
