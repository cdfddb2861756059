// The hint offer: when a stuck hero is offered the x5 boost, and what the boost does.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/BattleEvents.h"
#include "battle/Character.h"
#include "battle/CharacterUpgrade.h"
#include "battle/CharacterUpgradeManager.h"
#include "battle/Lock.h"
#include "battle/Slot.h"
#include "battle/Tower.h"
#include "core/EventManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "tests/sdk/SdkRun.h"
#include "tests/support/TestWorld.h"
#include "ui/HelperManager.h"
#include "ui/HelperPanel.h"

namespace {

// healt is the value the fight rules compare. The starting slot type marks the figure as the
// hero's side or an enemy.
Character* AddFigure(const char* name, int healt, SlotType start) {
    auto* figure = engine::CreateObject(name)->AddComponent<Character>();
    figure->healt = healt;
    figure->startSlotType = start;
    return figure;
}

// Floors as plain records: each enemy floor a drop slot and one slot per enemy; each pick-up floor one
// slot of the given type carrying a pick-up. Nothing runs: the rules read the scene as it stands.
struct Board {
    // A floor counts as the sum of its enemies: {8, 12} is a floor of 20. The empty friendly slot
    // comes first and adds nothing to that sum.
    void EnemyFloor(std::vector<int> enemies) {
        Tower* floor = engine::CreateObject("Floor")->AddComponent<Tower>();
        floor->slots.push_back(AddSlot(*floor, SlotType::Friendly));
        for (int healt : enemies) {
            Slot* slot = AddSlot(*floor, SlotType::Enemy);
            slot->character = AddFigure("Enemy", healt, SlotType::Enemy);
            floor->slots.push_back(slot);
        }
    }
    // Returns the slot so that a test can put a lock on it afterwards. The slot's type decides
    // whether its pick-up is within reach.
    Slot* PickupFloor(SlotType type) {
        Tower* floor = engine::CreateObject("Floor")->AddComponent<Tower>();
        Slot* slot = AddSlot(*floor, type);
        floor->slots.push_back(slot);
        slot->characterUpgrade = engine::CreateObject("Pickup")->AddComponent<CharacterUpgrade>();
        return slot;
    }
    void AddLock(Slot* slot) { engine::CreateObject("Lock")->AddComponent<Lock>()->SetLock(slot, 2); }

    // Sets the current and the starting type alike, as for a slot that nothing has changed yet.
    static Slot* AddSlot(Tower& floor, SlotType type) {
        auto* slot = engine::CreateObject("Slot", floor.transform())->AddComponent<Slot>();
        slot->slotType = type;
        slot->startSlotType = type;
        return slot;
    }
};

class Hint : public ::testing::Test {
  protected:
    // Makes sure a rewarded advert is available before any offer is judged.
    void SetUp() override {
        run.RunUntil(3);
        ASSERT_TRUE(run.Ads().IsRewardedAvailable());
    }
    // Gathers the floors' values again on every call, so changes to the board between two checks
    // count.
    bool Offered(int hero) { return HelperManager::ShouldOffer(HelperManager::EnemyValues(), hero); }

    testsupport::SdkRun run;
    Board board;
};

// The floors are worth 12 and 20. A hero of 11 beats neither and is stuck, while 12 already takes
// the first, so one beatable floor is enough to withhold the offer.
TEST_F(Hint, StuckMeansNoFloorTheHeroCanBeat) {
    board.EnemyFloor({12});
    board.EnemyFloor({8, 12});
    EXPECT_TRUE(Offered(11));
    EXPECT_FALSE(Offered(12)) << "a tie wins the fight: 12 beats 12";
    EXPECT_FALSE(Offered(13));
    EXPECT_TRUE(HelperManager::Stuck({}, 1)) << "no enemy floor left counts as stuck";
}

// The floor is worth 20, so a hero of 12 is stuck by the numbers alone. The pick-up on the
// friendly slot still withholds the offer, and adding a lock to that slot changes nothing.
TEST_F(Hint, APickupOnAnOpenSlotBlocksTheOfferLockOrNoLock) {
    board.EnemyFloor({12, 8});
    Slot* open = board.PickupFloor(SlotType::Friendly);
    EXPECT_FALSE(Offered(12));
    board.AddLock(open);
    EXPECT_FALSE(Offered(12));
}

// The offer needs three things here: a stuck hero, no pick-up on an open slot, and a lock on the
// board. One lock is enough for both blocked pick-ups.
TEST_F(Hint, ALockWithoutItsKeyAndEveryPickupOnABlockedSlotOpensTheOffer) {
    board.EnemyFloor({20});
    Slot* closed = board.PickupFloor(SlotType::Block);
    board.PickupFloor(SlotType::Block);
    EXPECT_FALSE(Offered(12)) << "pick-ups left and no lock";
    board.AddLock(closed);
    EXPECT_FALSE(HelperManager::OpenUpgradeExists());
    EXPECT_TRUE(Offered(12));
}

// The manager's check itself: three frame ends after a fight, and what stops it.
class HintCheck : public Hint {
  protected:
    // The one floor is worth 12 + 20 = 32 against a hero of 12, so the hero is stuck from the
    // start. The panel's content is hidden before the manager receives it, so a panel seen open
    // later was opened by the check or the test.
    void SetUp() override {
        Hint::SetUp();
        board.EnemyFloor({12, 20});
        hero = AddFigure("Hero", 12, SlotType::Friendly);
        hero->gameObject()->AddComponent<CharacterUpgradeManager>()->character = hero;
        auto* panelObject = engine::CreateObject("HelperPanel");
        panel = panelObject->AddComponent<HelperPanel>();
        panel->panel = engine::CreateObject("HelperContent", panelObject->transform());
        panel->panel->SetActive(false);
        manager = engine::CreateObject("HelperManager")->AddComponent<HelperManager>();
        manager->SetVariable(panel);
        // Gives the new components a frame to start before a test raises events.
        run.RunFrames(1);
    }
    Character* hero = nullptr;
    HelperPanel* panel = nullptr;
    HelperManager* manager = nullptr;
};

// The manager keeps one sum per enemy floor, so 12 and 20 appear as the single entry 32.
TEST_F(HintCheck, AFightThatLeavesTheHeroStuckOpensThePanel) {
    EventManager::FightManagerCompleted.Raise();
    run.RunFrames(3);
    EXPECT_EQ(manager->allEnemyValue, (std::vector<int>{32}));
    EXPECT_TRUE(panel->Shown());
}

// The offer goes when the hero is taken up; the check after the move brings it back only while the hero
// is still stuck, and takes it away once the hero is not.
TEST_F(HintCheck, TheOfferClosesWhenTheHeroMovesAndStaysClosedOnceItCanGoOn) {
    EventManager::FightManagerCompleted.Raise();
    run.RunFrames(3);
    ASSERT_TRUE(panel->Shown());
    // Closes the panel within the event itself, without waiting for a frame.
    EventManager::CharacterTake.Raise(hero);
    EXPECT_FALSE(panel->Shown());
    EventManager::CharacterPlace.Raise(hero); // dropped back where it stood
    run.RunFrames(3);
    EXPECT_TRUE(panel->Shown()) << "still stuck";

    hero->healt = 32; // as after an upgrade taken on the way
    // A finished upgrade starts the same check as a finished fight. With 32 against 32 the hero
    // can go on, so the offer stays away.
    EventManager::UpgradeManagerComplate.Raise();
    run.RunFrames(3);
    EXPECT_FALSE(panel->Shown()) << "a tie with the floor left is a win";
}

// The take-over comes one frame into the three-frame wait. Four more frames would be ample for the
// check to open the panel had it not been dropped. The flag must end false, or it could stop a
// later check too.
TEST_F(HintCheck, ATakeOverDropsTheCheckAndClearsItsFlag) {
    EventManager::FightManagerCompleted.Raise();
    run.RunFrames(1);
    EventManager::TowerManagerIsNextTower.Raise(nullptr);
    run.RunFrames(4);
    EXPECT_FALSE(panel->Shown());
    EXPECT_FALSE(manager->nextTower);
}

// The panel has two ways to open, the check after an upgrade and the direct call, and the end of
// the game must shut both.
TEST_F(HintCheck, AfterGameOverNeitherACheckNorTheButtonOpensThePanel) {
    EventManager::GameOver.Raise(true);
    EventManager::UpgradeManagerComplate.Raise();
    run.RunFrames(4);
    EXPECT_FALSE(panel->Shown());
    panel->OpenClosePanel(true);
    EXPECT_FALSE(panel->Shown());
}

// The boost multiplies by five, 7 to 35, and climbs there over a second. At 0.5 s the value lies
// strictly between the two, and at 1.05 s it has arrived. This button needs no advert, so the
// panel closes at once.
TEST_F(HintCheck, TheRewardTurnsSevenIntoThirtyFiveOverASecond) {
    hero->healt = 7;
    panel->OpenClosePanel(true);
    panel->RandomButton();
    EXPECT_FALSE(panel->Shown());
    run.RunFor(0.5);
    EXPECT_GT(hero->healt, 7);
    EXPECT_LT(hero->healt, 35);
    run.RunFor(0.55);
    EXPECT_EQ(hero->healt, 35);
}

// Here the panel stays open until the reward comes. The 6.2 s cover the advert and the second the
// value then takes to climb from 7 to 35.
TEST_F(HintCheck, TheButtonPlaysTheAdvertAndTheBoostComesWithItsReward) {
    hero->healt = 7;
    panel->OpenClosePanel(true);
    panel->X5BUTTON();
    EXPECT_TRUE(panel->Shown()) << "open while the advert runs";
    run.RunFor(6.2);
    EXPECT_EQ(hero->healt, 35);
    EXPECT_FALSE(panel->Shown());
}

} // namespace
