// Locks and keys: the lock counts retired floors, its tower grows the key floor at the set step, and the
// key seated on flies into the lock and opens its slot.
#include <string>
#include <vector>

#include "battle/CharacterUpgradeManager.h"
#include "battle/Lock.h"
#include "battle/LockKey.h"
#include "tests/battle/BattleScene.h"

namespace {

using battletest::kFrame;

// Holds the parts the tests look at from outside: the tower, its lock, the slot that lock closes
// and a hero with 5 power. The pointers are plain, so a test that expects an object to be
// destroyed must take an engine::Ref to it first.
class Locks : public battletest::BattleScene {
  protected:
    // The hero's tower of three floors; a lock closes the slot of its top floor and opens after `step`.
    void Build(int step) {
        tower = MakeTower("Hero Tower", 0, 3, false);
        Tower* top = tower->towerDatas[2].tower.get();
        engine::GameObject* object = engine::CreateObject("Lock", top->transform());
        lock = object->AddComponent<Lock>();
        engine::GameObject* keyhole = engine::CreateObject("Keyhole", object->transform());
        // The offset is away from zero on purpose: the flight test compares the key mesh's final
        // local position with this one, and a mesh merely parented to the lock at its origin must
        // not pass.
        keyhole->transform()->SetLocalPosition({0, 0.5f, -0.2f});
        keyhole->transform()->SetLocalEulerAngles({0, 90, 0});
        lock->key = keyhole->transform();
        auto* opening = object->AddComponent<engine::Animator>();
        // Starts switched off so that finding it enabled after the flight proves that the lock
        // started it.
        opening->SetEnabled(false);
        lock->SetSceneData(opening,
                           {"Key", [](engine::GameObject& root) {
                                auto* key = root.AddComponent<LockKey>();
                                engine::GameObject* mesh = engine::CreateObject("Key Mesh", root.transform());
                                key->SetSceneData(root.AddComponent<engine::Animator>(), mesh->transform());
                            }});
        lockedSlot = SlotOf(tower, 2, 0);
        lock->SetLock(lockedSlot, step);
        hero = MakeFigure("Hero", {0, 0, 0}, SlotType::Friendly, 5);
        auto* upgrades = hero->gameObject()->AddComponent<CharacterUpgradeManager>();
        upgrades->character = hero;
        // The tests read slot types straight after Build, so these frames must cover both the
        // tower opening its slots and the lock closing its own again.
        engine::Engine::StepFrames(3);
    }
    static std::vector<LockKey*> Keys() { return engine::FindObjectsOfType<LockKey>(); }

    TowerManager* tower = nullptr;
    Lock* lock = nullptr;
    Slot* lockedSlot = nullptr;
    Character* hero = nullptr;
};

TEST_F(Locks, ClosesItsSlotAfterTheHerosTowerOpens) {
    Build(2);
    EXPECT_EQ(SlotOf(tower, 1, 0)->slotType, SlotType::Friendly);
    EXPECT_EQ(lockedSlot->slotType, SlotType::Block);
}

// With a step of 2 the first win only counts. The second inserts the key floor at index 1 within
// the same call, taking the tower from 3 floors to 4, while the key appears one frame later and
// sits under its slot after another. The third win still raises the counter to 3 but adds neither
// floor nor key.
TEST_F(Locks, SecondStepGrowsTheKeyFloorAndLaterStepsNothing) {
    Build(2);
    EventManager::LockFightWinAdd.Raise();
    engine::Engine::StepSeconds(0.6);
    EXPECT_EQ(tower->towerDatas.size(), 3u);
    EXPECT_TRUE(Keys().empty());

    EventManager::LockFightWinAdd.Raise();
    EXPECT_EQ(tower->towerDatas.size(), 4u);
    EXPECT_TRUE(Keys().empty()) << "the key comes at the end of the frame";
    engine::Engine::Step();
    ASSERT_EQ(Keys().size(), 1u);
    Slot* keySlot = SlotOf(tower, 1, 0);
    EXPECT_EQ(Keys()[0]->GetSlot(), keySlot);
    EXPECT_EQ(Keys()[0]->GetLock(), lock);
    engine::Engine::Step();
    EXPECT_EQ(Keys()[0]->transform()->parent(), keySlot->transform());

    engine::Engine::StepSeconds(0.6);
    EventManager::LockFightWinAdd.Raise();
    engine::Engine::StepSeconds(0.6);
    EXPECT_EQ(tower->towerDatas.size(), 4u);
    EXPECT_EQ(Keys().size(), 1u);
    EXPECT_EQ(lock->GetCurrentStep(), 3);
}

// The insertion made by hand starts a slide, so the win that completes the lock finds the tower
// busy and the count stays at 4. The request is not lost: within 0.6 s the fifth floor is in,
// again at index 1, with its key.
TEST_F(Locks, RefusedKeyFloorComesOnceTheSlideIsOver) {
    Build(1);
    ASSERT_NE(tower->AddTower(1), nullptr);
    EventManager::LockFightWinAdd.Raise();
    EXPECT_EQ(tower->towerDatas.size(), 4u);
    engine::Engine::StepSeconds(0.6);
    EXPECT_EQ(tower->towerDatas.size(), 5u);
    ASSERT_EQ(Keys().size(), 1u);
    EXPECT_EQ(Keys()[0]->GetSlot(), SlotOf(tower, 1, 0));
}

TEST_F(Locks, KeyFliesIntoTheLockAndOpensItsSlot) {
    Build(1);
    EventManager::LockFightWinAdd.Raise();
    engine::Engine::StepSeconds(0.6);
    ASSERT_EQ(Keys().size(), 1u);
    // Both are weak references because the two part ways: the key object is destroyed on arrival,
    // while its mesh has moved under the lock and outlives it, hidden.
    engine::Ref<LockKey> key = Keys()[0];
    Slot* keySlot = key->GetSlot();
    engine::Ref<engine::Transform> keyMesh = key->transform()->GetChild(0);

    // Another slot leaves the key waiting.
    SlotOf(tower, 0, 0)->DisConnectSlot(hero);
    SlotOf(tower, 0, 0)->ConnectSlot(hero);
    engine::Engine::Step();
    EXPECT_TRUE(key);
    EXPECT_EQ(keyMesh->parent(), key->transform());

    SlotOf(tower, 0, 0)->DisConnectSlot(hero);
    // Seating the hero on the key's own slot starts the flight within the call: the mesh changes
    // parent and the key's animator is switched off before any frame runs.
    keySlot->ConnectSlot(hero);
    EXPECT_TRUE(hero->animator->IsTriggerSet("Victory"));
    EXPECT_EQ(keyMesh->parent(), lock->transform());
    EXPECT_FALSE(key->gameObject()->GetComponent<engine::Animator>()->enabled());

    int frames = 0;
    // Counts the frames until the slot opens; the limit of 60 ends the loop if it never does, and
    // the time check below then fails instead of the test hanging.
    while (lockedSlot->slotType == SlotType::Block && frames < 60) {
        engine::Engine::Step();
        ++frames;
    }
    EXPECT_NEAR(frames * kFrame, LockKey::kFlightSeconds, kFrame / 2);
    EXPECT_EQ(lockedSlot->slotType, SlotType::Friendly);
    EXPECT_TRUE(lock->gameObject()->GetComponent<engine::Animator>()->enabled());
    EXPECT_FALSE(key);
    EXPECT_FALSE(keyMesh->gameObject()->activeSelf());
    // Mesh and keyhole are both children of the lock, so equal local positions mean the same
    // place.
    EXPECT_EQ(keyMesh->localPosition(), lock->key->localPosition());

    engine::Ref<Lock> opened = lock;
    engine::Engine::StepSeconds(3.1);
    EXPECT_FALSE(opened);
}

} // namespace
