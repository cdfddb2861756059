/*
 * Drives a TowerManager through simulated frames and checks how its stack of floors is built,
 * grown, shrunk, recoloured and watched for the end of the game. The base fixture creates three
 * enemy floors before any frame has run, and two derived fixtures add the finish flag or the
 * upgrade templates on top of it. Tests that involve motion act, check what must be true at once,
 * then step past the 0.5 s slide or the 0.6 s growth and check the settled stack. The manager's
 * towerDatas is the shared state behind nearly all checks, and the log is emptied before an action
 * whose lines are examined.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleEvents.h"
#include "battle/Character.h"
#include "battle/CharacterUpgrade.h"
#include "battle/Lock.h"
#include "battle/Slot.h"
#include "battle/Tower.h"
#include "battle/TowerManager.h"
#include "core/EventManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "tests/battle/FloorFixture.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Engine;
using engine::Vec3;

// Matches a whole line exactly, so a longer line that merely contains the text does not count.
bool Logged(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A tower of three enemy floors standing at x = 5; floors added at run time come from the hero's group.
class Towers : public ::testing::Test {
  protected:
    // Declared before world_, so it is destroyed after it: members go in reverse order of
    // declaration.
    Connections kept_; // the test's own subscriptions
    testsupport::TestWorld world_;
    void SetUp() override {
        // Drops lines left by earlier tests, so that log checks see only what this one caused.
        engine::Log::TakeRecent();
        looks = std::make_shared<floorfixture::Looks>();
        engine::GameObject* root = engine::CreateObject("Tower Manager");
        root->transform()->SetPosition({5, 0, 0});
        manager = root->AddComponent<TowerManager>();
        manager->towerPrefabData = floorfixture::Catalogue(looks);
        // The two groups differ in slot 1: Enemy in group 0, Friendly in group 1. Tests use that
        // slot's type to tell which group a floor was built from.
        manager->add_GroupID = 1;
        manager->add_PrefabID = 0;
        // Three entries of group 0, prefab 0, with no floor yet; Create fills in the tower of
        // each.
        manager->towerDatas = {{0, 0, nullptr}, {0, 0, nullptr}, {0, 0, nullptr}};
        // Called directly, so the floors exist before the first frame. A test that depends on
        // start-up work has to step the engine itself.
        manager->Create();
    }

    Tower* FloorAt(int k) const { return manager->towerDatas[k].tower.get(); }
    float BaseY(const Tower* floor) const { return floor->transform()->position().y; }
    // Reads each floor's own index in stack order. A missing floor gives -99, which matches no
    // expected index, so the comparison fails instead of dereferencing null.
    std::vector<int> Indices() const {
        std::vector<int> out;
        for (const TowerData& data : manager->towerDatas)
            out.push_back(data.tower ? data.tower->index : -99);
        return out;
    }
    // False while a slide runs with floors on it, because those floors hang under a temporary
    // parent until it ends.
    bool AllUnderManager() const {
        for (const TowerData& data : manager->towerDatas)
            if (!data.tower || data.tower->transform()->parent() != manager->transform()) return false;
        return true;
    }

    std::shared_ptr<floorfixture::Looks> looks;
    TowerManager* manager = nullptr;
};

// The manager stands at (5, 0, 0) and each end marker is 1 unit up, so floor k must stand at x 5
// and y k.
TEST_F(Towers, CreateStacksFloorsOnEachOthersEndMarker) {
    ASSERT_EQ(manager->towerDatas.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        Tower* floor = FloorAt(k);
        ASSERT_NE(floor, nullptr);
        EXPECT_EQ(floor->towerManager, manager);
        EXPECT_EQ(floor->index, k);
        EXPECT_FLOAT_EQ(floor->transform()->position().x, 5);
        EXPECT_FLOAT_EQ(BaseY(floor), static_cast<float>(k));
    }
}

// Inserting at 1 turns floors 0, 1, 2 into 0, new, old 1, old 2. Entries and indices change at
// once, while the heights of the lifted floors and the new mesh's scale follow over time.
TEST_F(Towers, InsertAtOneGrowsTheFloorAndLiftsTheOnesAbove) {
    Tower* oldOne = FloorAt(1);
    Tower* oldTwo = FloorAt(2);
    Tower* added = manager->AddTower(1);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(FloorAt(1), added);
    EXPECT_EQ(added->slots[1]->slotType, SlotType::Friendly) << "built from the run-time group";
    EXPECT_FLOAT_EQ(BaseY(added), 1) << "stands on floor 0's end marker";
    // The growth starts from nothing, so the new floor is already in the stack but has no visible
    // size yet.
    EXPECT_FLOAT_EQ(added->mesh->localScale().x, 0);
    EXPECT_EQ(Indices(), (std::vector<int>{0, 1, 2, 3}));
    // The floors above the gap ride on this temporary object during the slide; floor 0 lies below
    // the gap and stays under the manager.
    engine::GameObject* slide = engine::FindObject("Animation Parent");
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(oldOne->transform()->parent(), slide->transform());
    EXPECT_EQ(FloorAt(0)->transform()->parent(), manager->transform());

    // Half of the 0.5 s lift and less than half of the 0.6 s growth. The bounds are loose, so they
    // ask for motion in progress and not for a particular easing curve.
    Engine::StepSeconds(0.25);
    EXPECT_GT(BaseY(oldOne), 1.1f);
    EXPECT_LT(BaseY(oldOne), 1.99f);
    EXPECT_GT(added->mesh->localScale().y, 0.1f);
    EXPECT_LT(added->mesh->localScale().y, 0.99f);

    Engine::StepSeconds(0.27); // past the 0.5 s lift, short of the 0.6 s growth
    EXPECT_FLOAT_EQ(BaseY(oldOne), 2);
    EXPECT_FLOAT_EQ(BaseY(oldTwo), 3);
    EXPECT_TRUE(AllUnderManager());
    EXPECT_FALSE(manager->IsSliding());
    EXPECT_LT(added->mesh->localScale().y, 1);
    // 0.62 s in total, so the growth has ended as well and the temporary parent must be gone.
    Engine::StepSeconds(0.1);
    EXPECT_EQ(engine::FindObject("Animation Parent"), nullptr);
    EXPECT_FLOAT_EQ(added->mesh->localScale().y, 1);
    EXPECT_EQ(Indices(), (std::vector<int>{0, 1, 2, 3}));
}

// Only one slide may run on a tower. The second call comes at 0.3 s and is refused without
// touching the stack; the third, at 0.55 s, is past the 0.5 s slide and succeeds.
TEST_F(Towers, SecondInsertionWaitsForTheSlideToEnd) {
    ASSERT_NE(manager->AddTower(1), nullptr);
    Engine::StepSeconds(0.3);
    engine::Log::TakeRecent();
    EXPECT_EQ(manager->AddTower(1), nullptr);
    // The Turkish line covers both reasons for a refusal: the animation has not ended, or the
    // index sent is wrong.
    EXPECT_TRUE(Logged(engine::Log::TakeRecent(), "Animasyon bitmedi veya gonderilen index hatali."));
    EXPECT_EQ(manager->towerDatas.size(), 4u);
    Engine::StepSeconds(0.25);
    EXPECT_NE(manager->AddTower(1), nullptr);
    EXPECT_EQ(manager->towerDatas.size(), 5u);
    EXPECT_EQ(Indices(), (std::vector<int>{0, 1, 2, 3, 4}));
}

// With three floors, 3 is one past the top, 0 would go beneath the bottom floor, and -1 and 7 lie
// outside altogether. A floor can therefore be inserted only between two existing ones.
TEST_F(Towers, InsertionOutsideTheTowerIsRefused) {
    for (int index : {3, 0, -1, 7}) {
        engine::Log::TakeRecent();
        EXPECT_EQ(manager->AddTower(index), nullptr) << index;
        EXPECT_TRUE(Logged(engine::Log::TakeRecent(), TowerManager::kRefusedLine)) << index;
        EXPECT_EQ(manager->towerDatas.size(), 3u);
        EXPECT_FALSE(manager->IsSliding());
    }
    // Counts floors in the whole scene, so one built and then left outside towerDatas would show
    // up here.
    EXPECT_EQ(engine::FindObjectsOfType<Tower>().size(), 3u);
}

// The entry leaves towerDatas at once and old floor 2 becomes index 1, but its height goes from 2
// to 1 only over the slide. The removed object lives on until its own shrink ends.
TEST_F(Towers, RemovingAMiddleFloorLowersTheOnesAbove) {
    Tower* removed = FloorAt(1);
    // The Ref turns false once the floor is destroyed. The raw pointer beside it may be used only
    // before the time steps below.
    engine::Ref<Tower> gone = removed;
    Tower* top = FloorAt(2);
    manager->RemoveTower(1);
    for (const auto& slot : removed->slots)
        EXPECT_EQ(slot->slotType, SlotType::Block);
    EXPECT_EQ(manager->towerDatas.size(), 2u);
    EXPECT_EQ(Indices(), (std::vector<int>{0, 1}));
    EXPECT_FLOAT_EQ(BaseY(top), 2) << "drops over the slide, not at once";

    Engine::StepSeconds(0.52);
    EXPECT_FLOAT_EQ(BaseY(top), 1);
    EXPECT_TRUE(AllUnderManager());
    EXPECT_TRUE(gone) << "still shrinking";
    Engine::StepSeconds(0.15); // past 0.6 s and one frame
    EXPECT_FALSE(gone);
}

// Nothing stands above the top floor, yet the removal still takes the full slide time and holds
// off other insertions for that long.
TEST_F(Towers, RemovingTheTopFloorMovesNoOtherFloor) {
    engine::Ref<Tower> top = FloorAt(2);
    manager->RemoveTower(2);
    EXPECT_TRUE(manager->IsSliding());
    EXPECT_EQ(manager->AddTower(1), nullptr) << "refused while the empty slide runs";
    Engine::StepSeconds(0.52);
    EXPECT_FALSE(manager->IsSliding());
    EXPECT_FLOAT_EQ(BaseY(FloorAt(0)), 0);
    EXPECT_FLOAT_EQ(BaseY(FloorAt(1)), 1);
    Engine::StepSeconds(0.15);
    EXPECT_FALSE(top);
    // Just the two remaining floors are children, so neither the removed one nor a helper object
    // is left behind.
    EXPECT_EQ(manager->transform()->childCount(), 2);
}

// The first step leaves the authored types in place and the second blocks every slot. Null then
// acts as a request to restore, not as a type: each slot goes back to what it was before the
// blocking.
TEST_F(Towers, SlotsAreBlockedOneFrameAfterStartAndNullRestoresEachStartType) {
    Engine::Step();
    EXPECT_EQ(FloorAt(0)->slots[1]->slotType, SlotType::Enemy);
    Engine::Step();
    for (const TowerData& data : manager->towerDatas)
        for (const auto& slot : data.tower->slots)
            EXPECT_EQ(slot->slotType, SlotType::Block);
    manager->SetActiveAllSlot(SlotType::Null);
    for (const TowerData& data : manager->towerDatas) {
        EXPECT_EQ(data.tower->slots[0]->slotType, SlotType::Friendly);
        EXPECT_EQ(data.tower->slots[1]->slotType, SlotType::Enemy);
    }
}

// Only groupID is changed in the entries, so Create has to rebuild from the Hero template and get
// rid of the floors the entries still refer to.
TEST_F(Towers, CreateInGroupOneReplacesEveryFloorAndAnnouncesTheTower) {
    std::vector<engine::Ref<Tower>> old;
    for (TowerData& data : manager->towerDatas) {
        old.push_back(data.tower);
        data.groupID = 1;
    }
    int receiver = 0;
    std::vector<TowerManager*> announced;
    // Connected after SetUp's own Create, so only the call below can be recorded.
    kept_ += EventManager::TowerManagerIsNextTower.Connect(&receiver,
                                                           [&](TowerManager* m) { announced.push_back(m); });
    manager->Create();
    for (const auto& floor : old)
        EXPECT_FALSE(floor) << "gone at once";
    EXPECT_EQ(announced, (std::vector<TowerManager*>{manager}));
    // Checked without a step in between: a delayed destruction would still leave the old floors
    // among the children.
    EXPECT_EQ(manager->transform()->childCount(), 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(FloorAt(k)->slots[1]->slotType, SlotType::Friendly);
        EXPECT_FLOAT_EQ(BaseY(FloorAt(k)), static_cast<float>(k));
    }
    EXPECT_EQ(Indices(), (std::vector<int>{0, 1, 2}));
}

// At the time of Create two of the four floors hang under the slide's parent and not under the
// manager. They have to go too, or the scene would hold more than the four rebuilt floors.
TEST_F(Towers, CreateDuringASlideDropsTheSlidingFloorsAndAcceptsTheNextInsertion) {
    ASSERT_NE(manager->AddTower(1), nullptr);
    manager->Create();
    EXPECT_FALSE(manager->IsSliding());
    EXPECT_EQ(engine::FindObjectsOfType<Tower>().size(), 4u);
    Engine::StepSeconds(0.1);
    EXPECT_NE(manager->AddTower(1), nullptr);
    // Long enough for both the slide and the growth, so all five floors must be back under the
    // manager.
    Engine::StepSeconds(0.7);
    EXPECT_EQ(engine::FindObjectsOfType<Tower>().size(), 5u);
    EXPECT_TRUE(AllUnderManager());
}

TEST_F(Towers, MissingTemplateIsLoggedAndRefused) {
    // The catalogue has groups 0 and 1 only. Index 1 is valid, so the missing template is the sole
    // cause of the refusal, and it must leave neither an entry nor a running slide behind.
    manager->add_GroupID = 4;
    engine::Log::TakeRecent();
    EXPECT_EQ(manager->AddTower(1), nullptr);
    EXPECT_FALSE(engine::Log::TakeRecent().empty());
    EXPECT_FALSE(manager->IsSliding());
    EXPECT_EQ(manager->towerDatas.size(), 3u);
}

// Colours of every material of the named look, floor by floor.
std::vector<engine::Color> LookColors(TowerManager* manager, const std::string& look) {
    std::vector<engine::Color> out;
    for (const TowerData& data : manager->towerDatas)
        for (Tower::MeshData& mesh : data.tower->meshDatas)
            if (mesh.towerName == look)
                for (const auto& m : mesh.mesh->GetComponent<engine::MeshRenderer>()->materials())
                    out.push_back(m->color);
    return out;
}

// True only if, on every floor, the named look is active and all others are inactive.
bool Shown(TowerManager* manager, const std::string& look) {
    for (const TowerData& data : manager->towerDatas)
        for (Tower::MeshData& mesh : data.tower->meshDatas)
            if (mesh.mesh->activeSelf() != (mesh.towerName == look)) return false;
    return true;
}

TEST_F(Towers, ChangeTowerMeshAtOnceTintsLockedLooksAndRestoresOwnedOnes) {
    const engine::Color grey{0.1f, 0.1f, 0.1f, 1};
    // The arguments are the look, the duration and whether it is locked; 0 means at once. No frame
    // has run yet, so the manager must already be listening.
    EventManager::ChangeTowerMesh.Raise("Gold", 0, true);
    EXPECT_EQ(manager->CurrentTowerName(), "Gold");
    EXPECT_TRUE(Shown(manager, "Gold"));
    for (engine::Color c : LookColors(manager, "Gold"))
        EXPECT_EQ(c, grey);
    for (engine::Color c : LookColors(manager, "Stone"))
        EXPECT_EQ(c, grey) << "hidden looks are tinted too";

    EventManager::ChangeTowerMesh.Raise("Stone", 0, false);
    EXPECT_TRUE(Shown(manager, "Stone"));
    for (engine::Color c : LookColors(manager, "Gold"))
        EXPECT_EQ(c, looks->gold->color);
    std::vector<engine::Color> stone = LookColors(manager, "Stone");
    // Three floors with two Stone materials each. The list runs floor by floor, so entries 0 and 1
    // are stoneA and stoneB of floor 0.
    ASSERT_EQ(stone.size(), 6u);
    EXPECT_EQ(stone[0], looks->stoneA->color);
    EXPECT_EQ(stone[1], looks->stoneB->color);
    EXPECT_EQ(looks->gold->color, (engine::Color{0.9f, 0.8f, 0.1f, 1}))
        << "the shared asset is never coloured";
    // A change at once must not start the sinking motion, which a frame would reveal.
    Engine::Step();
    EXPECT_FLOAT_EQ(manager->transform()->localPosition().y, 0);

    Tower* added = manager->AddTower(1);
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(added->meshDatas[0].mesh->activeSelf()) << "new floors wear the current look";
    EXPECT_FALSE(added->meshDatas[1].mesh->activeSelf());
}

// The duration applies to each half: 0.5 s down, then 0.5 s up. The look is swapped at the bottom,
// so Stone still shows at 0.25 s, Gold at 0.52 s, and the tower is at rest by 1.04 s.
TEST_F(Towers, ChangeTowerMeshOverTimeSinksChangesAndRises) {
    EventManager::ChangeTowerMesh.Raise("Stone", 0, false);
    EventManager::ChangeTowerMesh.Raise("Gold", 0.5f, false);
    Engine::StepSeconds(0.25);
    EXPECT_LT(manager->transform()->localPosition().y, -5);
    EXPECT_TRUE(Shown(manager, "Stone"));
    Engine::StepSeconds(0.27); // changed at the bottom, rising again
    EXPECT_LT(manager->transform()->localPosition().y, -25);
    EXPECT_TRUE(Shown(manager, "Gold"));
    Engine::StepSeconds(0.52);
    EXPECT_FLOAT_EQ(manager->transform()->localPosition().y, 0);
}

// A change at once (a purchase, closing the shop) while a preview still sinks or rises: the latest change
// is what the towers show, at rest and untinted, once the preview would have been done.
TEST_F(Towers, AChangeAtOnceCancelsThePreviewStillUnderWay) {
    const engine::Color grey{0.1f, 0.1f, 0.1f, 1};
    // A preview of 0.5 s sinks until 0.5 s and rises until 1 s, so the two values fall one in each
    // half.
    for (double after : {0.25, 0.75}) {
        SCOPED_TRACE(after < 0.5 ? "while it sinks" : "while it rises");
        EventManager::ChangeTowerMesh.Raise("Stone", 0, false);
        Engine::Step();
        EventManager::ChangeTowerMesh.Raise("Gold", 0.5f, true);
        Engine::StepSeconds(after);
        EventManager::ChangeTowerMesh.Raise("Stone", 0, false);
        // Longer than the whole preview, so a swap or tint still pending from it would have
        // happened by now.
        Engine::StepSeconds(1.2);
        EXPECT_EQ(manager->CurrentTowerName(), "Stone");
        EXPECT_TRUE(Shown(manager, "Stone"));
        for (engine::Color c : LookColors(manager, "Stone"))
            EXPECT_NE(c, grey);
        EXPECT_FLOAT_EQ(manager->transform()->localPosition().y, 0);
    }
}

// Figures standing anywhere: the finish tower only watches their type and power.
Character* Figure(SlotType type, int healt) {
    engine::GameObject* object = engine::CreateObject("Figure");
    Character* figure = object->AddComponent<Character>();
    figure->slotType = type;
    figure->healt = healt;
    return figure;
}

class FinishTower : public Towers {
  protected:
    void SetUp() override {
        Towers::SetUp();
        // Set after Create but before the first frame.
        manager->finishTower = true;
        kept_ += EventManager::GameOver.Connect(&wins, [this](bool win) { wins.push_back(win); });
    }
    // Keeps each result in order, so a repeated announcement shows as a larger size.
    std::vector<bool> wins;
};

// An enemy with healt 0 counts as down and the friendly figure is ignored. The win still takes two
// frames after StartGame, and five more frames must not announce it again.
TEST_F(FinishTower, WinsTwoFramesAfterStartWhenEveryEnemyIsAlreadyDown) {
    Figure(SlotType::Enemy, 0);
    Figure(SlotType::Friendly, 12);
    Engine::Step();
    EventManager::StartGame.Raise();
    Engine::Step();
    EXPECT_TRUE(wins.empty());
    Engine::Step();
    EXPECT_EQ(wins, (std::vector<bool>{true}));
    Engine::StepFrames(5);
    EXPECT_EQ(wins.size(), 1u);
}

TEST_F(FinishTower, DestroyedEnemyCountsAsGoneAndLateFiguresAreNotWatched) {
    Character* strong = Figure(SlotType::Enemy, 40);
    Engine::Step();
    EventManager::StartGame.Raise();
    // The enemies to beat are collected when StartGame is raised. This one stays alive to the end,
    // yet the win must come.
    Figure(SlotType::Enemy, 90); // after the snapshot
    Engine::StepFrames(5);
    EXPECT_TRUE(wins.empty());
    // A destroyed enemy never reaches healt 0, so its absence has to count as defeat; the win
    // again follows on the second frame.
    engine::DestroyImmediate(strong->gameObject());
    Engine::Step();
    EXPECT_TRUE(wins.empty());
    Engine::Step();
    EXPECT_EQ(wins, (std::vector<bool>{true}));
}

TEST_F(FinishTower, OtherTowersDoNotWatch) {
    manager->finishTower = false;
    // An enemy already down would bring the win on a finish tower, so silence here is due to the
    // flag alone.
    Figure(SlotType::Enemy, 0);
    EventManager::StartGame.Raise();
    Engine::StepFrames(5);
    EXPECT_TRUE(wins.empty());
}

// The tower the hero has taken over, with two upgrade floors, the second carrying a lock.
class UpgradeFloors : public Towers {
  protected:
    void SetUp() override {
        Towers::SetUp();
        manager->upgradePrefab = {"Pickup",
                                  [](engine::GameObject& root) { root.AddComponent<CharacterUpgrade>(); }};
        manager->lockPrefab = {"Lock", [](engine::GameObject& root) { root.AddComponent<Lock>(); }};
        // Each entry gives the lock flag, the lock's step count, the pick-up's value and its type.
        manager->towerUpgrades = {{false, 0, 5, UpgradeType::Add}, {true, 2, 1.5f, UpgradeType::Multiple}};
    }
};

// The first upgrade floor goes in at index 1, right under the taken floor, within the call. The
// second goes in at 2, between the first and the taken floor, which ends at index 3 and height 3.
TEST_F(UpgradeFloors, InsertsOneFloorEveryPaceWithItsPickupAndLock) {
    Tower* taken = FloorAt(1);
    manager->UpgradeTowerControl(taken);
    ASSERT_EQ(manager->towerDatas.size(), 4u);
    Tower* first = FloorAt(1);
    std::vector<CharacterUpgrade*> pickups = engine::FindObjectsOfType<CharacterUpgrade>();
    ASSERT_EQ(pickups.size(), 1u);
    EXPECT_EQ(pickups[0]->transform()->position(), first->transform()->position());
    EXPECT_EQ(pickups[0]->upgradeType, UpgradeType::Add);
    EXPECT_FLOAT_EQ(pickups[0]->value, 5);

    // The slide is over by now but the second floor is not due yet: the pace is slightly longer
    // than the slide, and falls between 0.52 and 0.57 s.
    Engine::StepSeconds(0.52);
    EXPECT_EQ(manager->towerDatas.size(), 4u);
    Engine::StepSeconds(0.05);
    ASSERT_EQ(manager->towerDatas.size(), 5u);
    Tower* second = FloorAt(2);
    Lock* lock = second->gameObject()->GetComponentInChildren<Lock>();
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->transform()->parent(), second->transform());
    EXPECT_EQ(lock->transform()->localPosition(), Vec3{});
    EXPECT_EQ(lock->GetSlot(), second->slots[0].get());
    EXPECT_EQ(lock->GetLockComplateStep(), 2);
    Engine::StepSeconds(1);
    EXPECT_EQ(manager->towerDatas.size(), 5u);
    EXPECT_EQ(FloorAt(3), taken);
    EXPECT_FLOAT_EQ(BaseY(taken), 3);
    EXPECT_EQ(Indices(), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(UpgradeFloors, StopsWithALogLineWhenAFloorIsRefused) {
    engine::Log::TakeRecent();
    manager->UpgradeTowerControl(FloorAt(0)); // nothing below the bottom floor to stand on
    std::vector<std::string> lines = engine::Log::TakeRecent();
    EXPECT_TRUE(Logged(lines, TowerManager::kRefusedLine));
    EXPECT_EQ(lines.size(), 2u) << "the refusal and the stop";
    // Time enough for both floors, so a refused first one must also cancel the second.
    Engine::StepSeconds(1.5);
    EXPECT_EQ(manager->towerDatas.size(), 3u);
    EXPECT_TRUE(engine::FindObjectsOfType<CharacterUpgrade>().empty());
}

// Slides started from anywhere on one tower wait for each other: a removal before the upgrade floors, a
// growth at index 1 between them. Every upgrade floor comes in, in order, right under the floor above.
TEST_F(UpgradeFloors, WaitForEveryOtherSlideOfTheTowerAndKeepTheirOrder) {
    // Order of events: the removal slides until about 0.5 s, the first upgrade floor until about
    // 1.0 s, the growth until about 1.5 s, and then the second upgrade floor comes in.
    Tower* taken = FloorAt(1);
    manager->RemoveTower(2);
    engine::Log::TakeRecent();
    manager->UpgradeTowerControl(taken);
    EXPECT_EQ(manager->towerDatas.size(), 2u) << "the first upgrade floor waits for the removal";
    Engine::StepSeconds(0.52);
    ASSERT_EQ(manager->towerDatas.size(), 3u);
    EXPECT_EQ(engine::FindObjectsOfType<CharacterUpgrade>().size(), 1u);
    Engine::StepSeconds(0.3);
    // The hero's tower grows while the first upgrade floor still slides in.
    manager->QueueSlide(manager, [this] { manager->AddTower(1); });
    EXPECT_EQ(manager->towerDatas.size(), 3u);
    Engine::StepSeconds(0.2);
    ASSERT_EQ(manager->towerDatas.size(), 4u) << "the growth, once that slide ended";
    Engine::StepSeconds(0.3); // the second upgrade floor's turn, during the growth's slide
    EXPECT_EQ(manager->towerDatas.size(), 4u);
    Engine::StepSeconds(0.3);
    ASSERT_EQ(manager->towerDatas.size(), 5u);
    EXPECT_TRUE(engine::Log::TakeRecent().empty()) << "nothing was refused";
    Engine::StepSeconds(1);
    // The growth at 1 pushed the first upgrade floor to 2. The second must find its place from
    // where the taken floor is now; the index 2 that was right at the call would put it beneath
    // the first.
    EXPECT_EQ(FloorAt(2)->slots[0]->characterUpgrade->upgradeType, UpgradeType::Add);
    EXPECT_EQ(FloorAt(3)->slots[0]->characterUpgrade->upgradeType, UpgradeType::Multiple);
    EXPECT_NE(FloorAt(3)->gameObject()->GetComponentInChildren<Lock>(), nullptr);
    EXPECT_EQ(FloorAt(4), taken);
    EXPECT_EQ(Indices(), (std::vector<int>{0, 1, 2, 3, 4}));
}

// The running slide forces the action to wait, and its owner is gone before its turn. Four floors
// are the original three plus the first insertion; a fifth would mean the action still ran.
TEST_F(Towers, AQueuedSlideIsDroppedWithItsOwner) {
    ASSERT_NE(manager->AddTower(1), nullptr);
    engine::GameObject* owner = engine::CreateObject("Owner");
    manager->QueueSlide(owner->AddComponent<engine::Component>(), [this] { manager->AddTower(1); });
    engine::Destroy(owner);
    Engine::StepSeconds(1);
    EXPECT_EQ(manager->towerDatas.size(), 4u);
}

// One line means it stops at the null check without trying an insertion, and the long step shows
// that nothing was scheduled.
TEST_F(UpgradeFloors, NoFloorIsANoOpWithALogLine) {
    engine::Log::TakeRecent();
    manager->UpgradeTowerControl(nullptr);
    EXPECT_EQ(engine::Log::TakeRecent().size(), 1u);
    Engine::StepSeconds(1.5);
    EXPECT_EQ(manager->towerDatas.size(), 3u);
}

} // namespace
