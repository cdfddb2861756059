// Slots: which one a drop finds, who is handed to a fight and in what order, and what a seat or a leave
// writes on the figure.
#include <string>
#include <vector>

#include "battle/BattleEvents.h"
#include "battle/Character.h"
#include "battle/CharacterUpgrade.h"
#include "battle/Slot.h"
#include "tests/battle/BattleScene.h"

namespace {

class Slots : public battletest::BattleScene {
  protected:
    Connections kept_; // the test's own subscriptions
};

TEST_F(Slots, FindNearSlotSkipsTakenAndOtherTypesAndBreaksTiesByOrder) {
    Slot* left = MakeSlot({-2, 0, 0}, SlotType::Friendly);
    Slot* right = MakeSlot({2, 0, 0}, SlotType::Friendly);
    Slot* nearTaken = MakeSlot({0.1f, 0, 0}, SlotType::Friendly);
    Slot* nearBlocked = MakeSlot({0, 0.1f, 0}, SlotType::Block);
    Slot* enemy = MakeSlot({0, -0.1f, 0}, SlotType::Enemy);
    nearTaken->character = MakeFigure("Sitter", {0.1f, 0, 0}, SlotType::Friendly, 1);

    EXPECT_EQ(Slot::FindNearSlot({0, 0, 0}, SlotType::Friendly), left) << "equal distance: the first met";
    EXPECT_EQ(Slot::FindNearSlot({1, 0, 0}, SlotType::Friendly), right);
    EXPECT_EQ(Slot::FindNearSlot({0, 0, 0}, SlotType::Enemy), enemy);
    EXPECT_EQ(Slot::FindNearSlot({0, 0, 0}, SlotType::Block), nearBlocked);
    EXPECT_EQ(Slot::FindNearSlot({0, 0, 0}, SlotType::Null), nullptr) << "no slot of the type";

    left->slotType = right->slotType = SlotType::Block;
    EXPECT_EQ(Slot::FindNearSlot({0, 0, 0}, SlotType::Friendly), nullptr) << "all taken or blocked";
}

// Asked again and again (as a level's figures ask at their start), the answer comes from a grid of the
// slots: it must follow a floor that moved, a slot added, a slot gone and a slot switched off.
TEST_F(Slots, FindNearSlotAskedOftenFollowsMovedAddedAndRemovedSlots) {
    // A column of other slots, so that the grid has many cells and a stale one cannot be hidden by a
    // look at every cell.
    for (int i = 0; i < 100; ++i)
        MakeSlot({-50, 4.0f * i, 0}, SlotType::Enemy);
    engine::GameObject* floor = engine::CreateObject("Floor");
    Slot* onFloor = MakeSlot({0, 0, 0}, SlotType::Friendly);
    onFloor->transform()->SetParent(floor->transform(), true);
    Slot* far = MakeSlot({40, 0, 0}, SlotType::Friendly);
    MakeSlot({108, 0, 0}, SlotType::Friendly); // what a grid that missed the move would find
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(Slot::FindNearSlot({1, 0, 0}, SlotType::Friendly), onFloor);

    floor->transform()->SetPosition({100, 0, 0});
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Slot::FindNearSlot({1, 0, 0}, SlotType::Friendly), far) << "the floor took its slot away";
        EXPECT_EQ(Slot::FindNearSlot({99, 0, 0}, SlotType::Friendly), onFloor) << "it is found where it went";
    }

    Slot* added = MakeSlot({2, 0, 0}, SlotType::Friendly);
    EXPECT_EQ(Slot::FindNearSlot({1, 0, 0}, SlotType::Friendly), added) << "a new slot";
    added->gameObject()->SetActive(false);
    EXPECT_EQ(Slot::FindNearSlot({1, 0, 0}, SlotType::Friendly), far) << "a slot switched off";
    engine::DestroyImmediate(far->gameObject());
    EXPECT_EQ(Slot::FindNearSlot({1, 0, 0}, SlotType::Friendly), onFloor)
        << "a slot gone: the moved one is the nearest now";
}

TEST_F(Slots, ConnectFightHandsEnemiesInOrderThenTheHeroThenAsksOnce) {
    Tower* floor = engine::CreateObject("Floor")->AddComponent<Tower>();
    Slot* drop = MakeSlot({0, 0, 0}, SlotType::Friendly, floor);
    Slot* first = MakeSlot({1, 0, 0}, SlotType::Enemy);
    Slot* blocked = MakeSlot({2, 0, 0}, SlotType::Block);
    Slot* empty = MakeSlot({3, 0, 0}, SlotType::Enemy);
    Slot* second = MakeSlot({4, 0, 0}, SlotType::Enemy);
    drop->enemySlots = {second, blocked, empty, first};
    Character* a = MakeFigure("A", {1, 0, 0}, SlotType::Enemy, 1);
    Character* b = MakeFigure("B", {2, 0, 0}, SlotType::Enemy, 1);
    Character* c = MakeFigure("C", {4, 0, 0}, SlotType::Enemy, 1);
    Character* hero = MakeFigure("Hero", {0, 0, 0}, SlotType::Friendly, 1);
    first->ConnectSlot(a);
    blocked->ConnectSlot(b);
    second->ConnectSlot(c);
    drop->ConnectSlot(hero);

    std::vector<std::string> calls;
    kept_ += EventManager::FightManagerAddCharacter.Connect(
        this, [&](Character* f) { calls.push_back(f->gameObject()->name()); });
    kept_ += EventManager::FightManagerControlArena.Connect(this, [&] { calls.push_back("control"); });
    drop->ConnectFight();
    EXPECT_EQ(calls, (std::vector<std::string>{"C", "A", "Hero", "control"}));
    EXPECT_EQ(hero->killTower, floor);

    // Only blocked or empty enemy slots: no fight.
    calls.clear();
    drop->enemySlots = {blocked, empty};
    drop->ConnectFight();
    drop->enemySlots.clear();
    drop->ConnectFight();
    EXPECT_TRUE(calls.empty());
}

TEST_F(Slots, SeatAndLeave) {
    Tower* floor = engine::CreateObject("Floor")->AddComponent<Tower>();
    Slot* seat = MakeSlot({3, 1, 0}, SlotType::Friendly, floor);
    Character* hero = MakeFigure("Hero", {0, 0, 0}, SlotType::Friendly, 7);
    auto keys = std::make_shared<std::vector<Slot*>>();
    kept_ += EventManager::LockKeyActive.Connect(this, [keys](Slot* s) { keys->push_back(s); });

    seat->ConnectSlot(hero);
    EXPECT_EQ(seat->character, hero);
    EXPECT_EQ(hero->currentSlot, seat);
    EXPECT_EQ(hero->transform()->parent(), seat->transform());
    EXPECT_EQ(hero->transform()->position(), (engine::Vec3{3, 1, 0}));
    EXPECT_EQ(*keys, std::vector<Slot*>{seat});

    hero->killTower = floor;
    seat->DisConnectSlot(hero);
    EXPECT_EQ(seat->character, nullptr);
    EXPECT_EQ(hero->currentSlot, seat) << "kept so the drag can send the hero back";
    EXPECT_EQ(hero->transform()->parent(), nullptr);
    EXPECT_EQ(hero->transform()->position(), (engine::Vec3{3, 1, 0}));
    EXPECT_EQ(hero->lastKillTower, floor);
    EXPECT_EQ(hero->killTower, nullptr);

    // Leaving again without a new fight keeps the last fight's floor.
    seat->DisConnectSlot(hero);
    EXPECT_EQ(hero->lastKillTower, floor);
}

TEST_F(Slots, PickUpOnTheSlotActsOnceOnWhoeverEnters) {
    Slot* seat = MakeSlot({0, 0, 0}, SlotType::Friendly);
    Character* hero = MakeFigure("Hero", {5, 0, 0}, SlotType::Friendly, 20);
    auto* pickup = engine::CreateObject("Pickup")->AddComponent<CharacterUpgrade>();
    pickup->upgradeType = UpgradeType::Add;
    pickup->value = 15;
    seat->characterUpgrade = pickup;

    seat->ConnectSlot(hero);
    EXPECT_EQ(hero->healt, 35);
    engine::Engine::Step();
    seat->DisConnectSlot(hero);
    EXPECT_EQ(seat->characterUpgrade, nullptr) << "a used pick-up reads as none";
    seat->ConnectSlot(hero);
    EXPECT_EQ(hero->healt, 35);
}

} // namespace
