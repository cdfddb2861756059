// A standing place on a floor. Seats figures, hands fights to the fight manager and carries the pick-ups
// that act on whoever enters it.
#pragma once

#include <vector>

#include "core/SlotType.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace engine {
class Transform;
}
class Character;
class CharacterUpgrade;
class Tower;

class Slot : public engine::Component {
  public:
    engine::Ref<Character> character;
    SlotType startSlotType = SlotType::Null;
    SlotType slotType = SlotType::Null;
    std::vector<engine::Ref<Slot>> enemySlots;
    engine::Ref<engine::Transform> fallPoint;
    engine::Ref<CharacterUpgrade> characterUpgrade;
    engine::Ref<Tower> tower;

    void OnCreate() override;

    void ConnectSlot(Character* figure);
    void DisConnectSlot(Character* figure);
    void ConnectFight();

    // The nearest slot of that type with nobody in it; none when the scene has no such slot.
    static Slot* FindNearSlot(engine::Vec3 target, SlotType type);
};
