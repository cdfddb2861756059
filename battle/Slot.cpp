#include "battle/Slot.h"

#include <limits>

#include "battle/Character.h"
#include "battle/CharacterUpgrade.h"
#include "battle/Tower.h"
#include "core/EventManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"

void Slot::OnCreate() {
    startSlotType = slotType;
}

void Slot::ConnectSlot(Character* figure) {
    if (!figure) return;
    engine::Transform* body = figure->transform();
    body->SetPosition(transform()->position());
    body->SetParent(transform(), true);
    character = figure;
    figure->currentSlot = this;
    if (CharacterUpgrade* upgrade = characterUpgrade.get()) upgrade->Upgrade(figure);
    if (EventManager::LockKeyActive.Count() > 0) EventManager::LockKeyActive.Raise(this);
}

void Slot::DisConnectSlot(Character* figure) {
    if (!figure) return;
    figure->transform()->SetParent(nullptr, true);
    character = nullptr;
    // currentSlot stays: the drag sends the hero back here when it is dropped far from every slot.
    if (figure->killTower) figure->lastKillTower = figure->killTower;
    figure->killTower = nullptr;
}

void Slot::ConnectFight() {
    auto facesEnemy = [](const engine::Ref<Slot>& s) {
        return s && s->character && s->slotType == SlotType::Enemy;
    };
    bool due = false;
    for (const auto& s : enemySlots)
        due = due || facesEnemy(s);
    if (!due) return;

    for (const auto& s : enemySlots)
        if (facesEnemy(s)) EventManager::FightManagerAddCharacter.Raise(s->character.get());
    if (Character* occupant = character.get()) {
        occupant->killTower = tower;
        EventManager::FightManagerAddCharacter.Raise(occupant);
    }
    EventManager::FightManagerControlArena.Raise();
}

Slot* Slot::FindNearSlot(engine::Vec3 target, SlotType type) {
    // Among the slots alone, not the whole scene: a level's figures each ask once as they start.
    Slot* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    engine::ForEachOfType<Slot>([&](Slot* s) {
        if (!s->gameObject()->activeInHierarchy() || s->slotType != type || s->character) return;
        float distance = engine::Vec3::Distance(target, s->transform()->position());
        // Equally near: the one listed first, as a scan of the scene in order finds it.
        if (distance < best || (distance == best && nearest && engine::ListedBefore(s, nearest))) {
            best = distance;
            nearest = s;
        }
    });
    return nearest;
}
