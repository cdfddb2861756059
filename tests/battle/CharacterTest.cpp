// Figures: the drag, the press, the end of the game, the label colour, and what the hero does to the
// towers it wins on (retiring floors, taking short towers over).
#include <memory>
#include <string>
#include <vector>

#include "app/LevelLayout.h"
#include "app/ScreenPoints.h"
#include "battle/BattleEvents.h"
#include "battle/CharacterStateRules.h"
#include "battle/CharacterUpgrade.h"
#include "battle/Character_Place.h"
#include "battle/Character_Take.h"
#include "flow/FlowEvents.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "platform/engine/Input.h"
#include "sdk/SdkServices.h"
#include "tests/battle/BattleScene.h"
#include "tests/support/PlayedLevel.h"

namespace {

using battletest::kFrame;

// Scenes are built in code and then driven either by queued pointer input, which takes effect on
// the next engine step, or by raising events such as CharacterTake and CharacterPlace, whose
// handlers run at once. Figures need a few steps after creation before they sit in a slot, so most
// tests step first and act afterwards. The tower tests further down build on the same scene but
// skip the pointer, and the last test plays a whole level through the app's own screen points.
class Characters : public battletest::BattleScene {
  protected:
    // Projects through the scene's own camera and drops the depth, so a press queued at this pixel
    // lands on the figure standing at `world`.
    engine::Vec2 PixelOf(engine::Vec3 world) const {
        engine::Vec3 p = camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    // The camera stands at x = 0, y = 0 and looks along +z, so the ray through this pixel keeps x
    // and y at 0 whatever the depth.
    static constexpr engine::Vec2 kCentre{360, 640};
    // The run's services, so that the sounds asked for are recorded.
    static void HearSounds() {
        // Installs a new Services, handing its ownership over, so a case that calls this starts
        // with no sounds from the case before. It has to run before the first sound a test wants
        // to hear.
        Corvane::SdkServices::Use(std::make_unique<services::Services>(
            services::ServiceSettings{}, std::vector<services::AdCreative>{}, [] { return 0.5; }));
    }
    // Keeps the order in which the sounds were asked for and filters out events of other services,
    // so a test can compare the whole list and also catch a sound too many.
    static std::vector<std::string> Heard() {
        std::vector<std::string> names;
        for (const auto& event : Corvane::SdkServices::Get()->Events().TakeEvents())
            if (event["service"] == "sound") names.push_back(event["name"]);
        return names;
    }
};

// The hero starts in a slot at x = -5 and is dragged to the screen centre, whose ray meets the drag
// plane at x = 0; the free slot to the right decides whether the drop seats it there.
TEST_F(Characters, DropSeatsWithinThreeUnitsAndKeepsTheDragDepth) {
    struct Case {
        float slotX;
        bool seatedThere;
    };
    // The hero is let go at x = 0, so a slot's x is its distance. 2.99 seats it and 3.0 does not:
    // the limit of three units is exclusive. Home, five units away, is out of reach in both cases,
    // so landing there means the drop was refused.
    for (const Case& c : std::vector<Case>{{2.99f, true}, {3.0f, false}}) {
        SCOPED_TRACE(c.slotX);
        SetUp();
        HearSounds();
        MakeDragPlane(0);
        Slot* home = MakeSlot({-5, 0, -1}, SlotType::Friendly);
        Slot* target = MakeSlot({c.slotX, 0, -1}, SlotType::Friendly);
        Character* hero = MakeFigure("Hero", {-5, 0, -1}, SlotType::Friendly, 5);
        // The figure finds its slot during its first frames; without them there would be no home
        // slot to go back to.
        engine::Engine::StepFrames(3);
        ASSERT_EQ(hero->currentSlot, home);
        // A held hero follows the pointer only once play has begun.
        EventManager::PlayGame.Raise();

        engine::Input::QueuePointerDown(PixelOf(hero->transform()->position()));
        engine::Engine::Step();
        ASSERT_NE(dynamic_cast<Character_Take*>(hero->currentState.get()), nullptr);
        engine::Input::QueuePointerMove(kCentre);
        engine::Engine::Step();
        // The state is fetched again after the step instead of reusing the earlier pointer, since
        // a step may replace the state object.
        auto* take = dynamic_cast<Character_Take*>(hero->currentState.get());
        ASSERT_NE(take, nullptr);
        // The ray stops at the wall's front face at z = 0, yet the hero stays at z = -1, the
        // selectedDistance MakeFigure gave it. Only x and y follow the hit point.
        EXPECT_FLOAT_EQ(take->hit.point.z, 0);
        EXPECT_EQ(hero->transform()->position(), (engine::Vec3{0, 0, -1})) << "held at its own depth";

        engine::Input::QueuePointerUp(kCentre);
        engine::Engine::Step();
        EXPECT_NE(dynamic_cast<Character_Place*>(hero->currentState.get()), nullptr);
        Slot* seat = c.seatedThere ? target : home;
        EXPECT_EQ(hero->currentSlot, seat);
        EXPECT_EQ(seat->character, hero);
        EXPECT_EQ(hero->transform()->position(), seat->transform()->position());
        // The slot left behind is remembered only during a drag; once seated, in either slot, the
        // hero holds none.
        EXPECT_EQ(hero->lastSlot, nullptr);
        // A release away from every slot is refused with its own sound.
        EXPECT_EQ(Heard(), (std::vector<std::string>{"drag", c.seatedThere ? "drop" : "refuse"}));
        TearDown();
    }
}

TEST_F(Characters, HeldHeroStaysPutBeforeThePlayButtonAndGoesBackOnRelease) {
    HearSounds();
    MakeDragPlane(0);
    Slot* home = MakeSlot({-5, 0, -1}, SlotType::Friendly);
    // This free slot lies exactly where the pointer is let go. Had the hero followed the pointer
    // before play, the release would have seated it here instead of at home.
    MakeSlot({0, 0, -1}, SlotType::Friendly);
    Character* hero = MakeFigure("Hero", {-5, 0, -1}, SlotType::Friendly, 5);
    engine::Engine::StepFrames(3);
    engine::Input::QueuePointerDown(PixelOf(hero->transform()->position()));
    engine::Engine::Step();
    engine::Input::QueuePointerMove(kCentre);
    engine::Engine::Step();
    EXPECT_EQ(hero->transform()->position(), (engine::Vec3{-5, 0, -1})) << "held, it does not move";
    engine::Input::QueuePointerUp(kCentre);
    engine::Engine::Step();
    EXPECT_NE(dynamic_cast<Character_Place*>(hero->currentState.get()), nullptr) << "the release is seen";
    EXPECT_EQ(hero->currentSlot, home);
    EXPECT_EQ(home->character, hero);
    // Only the refusal is heard: a pick-up before play makes no "drag" sound.
    EXPECT_EQ(Heard(), std::vector<std::string>{"refuse"});

    // The play button's own press and release come after: they drop nothing.
    EventManager::PlayGame.Raise();
    // The press at the centre misses the hero, which is back at x = -5. If it were still held from
    // before, this release would drop it into the slot at the centre.
    engine::Input::QueuePointerDown(kCentre);
    engine::Engine::Step();
    engine::Input::QueuePointerUp(kCentre);
    engine::Engine::Step();
    EXPECT_EQ(hero->currentSlot, home);
    EXPECT_EQ(hero->transform()->position(), (engine::Vec3{-5, 0, -1}));
}

TEST_F(Characters, DropWithNoFreeSlotAnywhereGoesBackHome) {
    MakeDragPlane(0);
    Slot* home = MakeSlot({-5, 0, -1}, SlotType::Friendly);
    Character* hero = MakeFigure("Hero", {-5, 0, -1}, SlotType::Friendly, 5);
    engine::Engine::StepFrames(3);
    EventManager::PlayGame.Raise();
    EventManager::CharacterTake.Raise(hero);
    // Blocking home after the pick-up leaves no friendly slot in the scene, so the hero must
    // return to the slot it remembers and not to one found by a search.
    home->slotType = SlotType::Block;
    // Press and release are queued together, so a single step has to be enough to put the hero
    // back.
    engine::Input::QueuePointerDown(kCentre);
    engine::Input::QueuePointerUp(kCentre);
    engine::Engine::Step();
    EXPECT_EQ(hero->currentSlot, home);
    EXPECT_EQ(home->character, hero);
}

// No slot exists here at all, so unlike the test above there is no earlier slot to fall back on.
// Placing must then leave the figure unseated where it stands and say so in the log.
TEST_F(Characters, PlaceWithNoFreeSlotLogsAndStaysPut) {
    Character* hero = MakeFigure("Hero", {1, 2, 0}, SlotType::Friendly, 5);
    engine::Engine::Step();
    EventManager::CharacterPlace.Raise(hero);
    EXPECT_EQ(hero->currentSlot, nullptr);
    EXPECT_EQ(hero->transform()->position(), (engine::Vec3{1, 2, 0}));
    bool logged = false;
    for (const std::string& line : engine::Log::TakeRecent())
        logged = logged || line.find("no free slot for Hero") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(Characters, OnlyAFriendlyFigureCanBePickedUp) {
    Character* enemy = MakeFigure("Enemy", {0, 0, 0}, SlotType::Enemy, 1);
    Character* hero = MakeFigure("Hero", {2, 0, 0}, SlotType::Friendly, 1);
    auto takes = Count(EventManager::CharacterTake);
    enemy->OnPressed();
    // The slot type decides, not the figure's name or role: the same hero is refused while Block
    // and accepted once Friendly again.
    hero->slotType = SlotType::Block;
    hero->OnPressed();
    EXPECT_EQ(*takes, 0);
    hero->slotType = SlotType::Friendly;
    hero->OnPressed();
    EXPECT_EQ(*takes, 1);
}

TEST_F(Characters, WonGameMakesOnlyTheHeroDance) {
    Character* enemy = MakeFigure("Enemy", {0, 0, 0}, SlotType::Enemy, 1);
    Character* hero = MakeFigure("Hero", {2, 3, 0}, SlotType::Friendly, 1);
    // An empty template is enough, as the test looks only for an object of this name and its
    // position.
    hero->confetti = {"Confetti", [](engine::GameObject&) {}};
    // The lost game is raised first, while no confetti exists and no trigger is set, so anything
    // found after it would come from the loss.
    EventManager::GameOver.Raise(false);
    EXPECT_FALSE(hero->animator->IsTriggerSet("Dance"));
    EXPECT_EQ(engine::FindObject("Confetti"), nullptr);

    EventManager::GameOver.Raise(true);
    EXPECT_TRUE(hero->animator->IsTriggerSet("Dance"));
    EXPECT_FALSE(hero->boxCollider->enabled());
    engine::GameObject* confetti = engine::FindObject("Confetti");
    ASSERT_NE(confetti, nullptr);
    EXPECT_EQ(confetti->transform()->position(), (engine::Vec3{2, 3, 0}));
    EXPECT_FALSE(enemy->animator->IsTriggerSet("Dance"));
    EXPECT_TRUE(enemy->boxCollider->enabled());
}

TEST_F(Characters, EnemyLabelTakesTheThemeColourAtTheFrameEnd) {
    // An inactive game manager: only its fields are needed, not its own start-up. The level manager
    // colours the labels, so it runs, with one theme.
    engine::GameObject* holder = engine::CreateObject("Managers");
    holder->SetActive(false);
    auto* gm = holder->AddComponent<GameManager>();
    auto* levels = engine::CreateObject("Level")->AddComponent<LevelManager>();
    // With a single colour in the list, whichever theme is picked gives the same result.
    levels->clrs_Enemy = {{0.5f, 0.25f, 1, 1}};
    gm->levelManager = levels;
    Character* enemy = MakeFigure("Enemy", {0, 0, 0}, SlotType::Enemy, 1);
    Character* hero = MakeFigure("Hero", {2, 0, 0}, SlotType::Friendly, 1);
    engine::Color heroColour = hero->healtText->color;

    EventManager::SetVariable.Raise(gm);
    // Raising the event leaves the label white for now; the colour arrives during the next step.
    EXPECT_EQ(enemy->healtText->color, engine::Color::White());
    engine::Engine::Step();
    EXPECT_EQ(enemy->healtText->color, (engine::Color{0.5f, 0.25f, 1, 1}));
    EXPECT_EQ(hero->healtText->color, heroColour);
}

TEST_F(Characters, FallHappensOnce) {
    Slot* slot = MakeSlot({0, 0, 0}, SlotType::Enemy);
    Character* enemy = MakeFigure("Enemy", {0, 0, 0}, SlotType::Enemy, 1);
    engine::Engine::Step();
    // Fall detaches the mesh from the figure, so destroying the figure no longer takes the body
    // with it. Each gets its own Ref, which turns false when its object is destroyed.
    engine::Ref<engine::GameObject> body = enemy->mesh->gameObject();
    engine::Ref<Character> figure = enemy;
    enemy->Fall();
    EXPECT_TRUE(enemy->fall);
    EXPECT_EQ(slot->character, nullptr);
    EXPECT_FALSE(enemy->ragdollRigidbodys[0]->isKinematic);
    EXPECT_FALSE(enemy->healtText->gameObject()->activeSelf());
    EXPECT_EQ(enemy->mesh->parent(), nullptr);
    // Stored before the second call, because a repeated kick would change this velocity.
    engine::Vec3 kick = enemy->ragdollRigidbodys[0]->velocity;
    enemy->Fall();
    EXPECT_EQ(enemy->ragdollRigidbodys[0]->velocity, kick) << "no second kick";
    engine::Engine::StepSeconds(4.1);
    EXPECT_FALSE(figure);
    EXPECT_FALSE(body);
}

// Towers side by side: the hero's at x = 0, enemy towers at x = 5 and x = 10, one enemy of power 1 on
// every enemy floor.
class TowerWins : public battletest::BattleScene {
  protected:
    // The managers and towers are made before the hero, so its first frames find them all. The
    // hero has power 10 and each enemy 1, so every fight it starts is won and adds one.
    void Build(int firstFloors, bool secondTower, int secondFloors = 4) {
        MakeFightManager();
        heroTower = MakeTower("Hero Tower", 0, 2, false);
        first = MakeTower("First", 5, firstFloors, true);
        first->towerUpgrades = {{false, 0, 2, UpgradeType::Add}};
        first->upgradePrefab = {"Pickup",
                                [](engine::GameObject& root) { root.AddComponent<CharacterUpgrade>(); }};
        PlaceEnemies(first);
        if (secondTower) {
            second = MakeTower("Second", 10, secondFloors, true);
            PlaceEnemies(second);
        }
        hero = MakeFigure("Hero", {0, 0, 0}, SlotType::Friendly, 10);
        engine::Engine::StepFrames(3);
    }
    // On an enemy floor slot 0 is the drop slot and slot 1 the enemy's, half a unit to either side
    // of the tower. For the tower at x = 5, the enemy of floor 2 therefore stands at (5.5, 2, 0).
    void PlaceEnemies(TowerManager* tower) {
        for (size_t k = 0; k < tower->towerDatas.size(); ++k)
            MakeFigure(tower->gameObject()->name() + " enemy " + std::to_string(k),
                       battletest::At(SlotOf(tower, int(k), 1)->transform()), SlotType::Enemy, 1);
    }
    // Picks the hero up, lets it go over `slot`, and lets a fight there play out.
    void DropOn(Slot* slot, double seconds = 1.2) {
        EventManager::CharacterTake.Raise(hero);
        hero->transform()->SetPosition(slot->transform()->position() + engine::Vec3{0.2f, 0, 0});
        EventManager::CharacterPlace.Raise(hero);
        engine::Engine::StepSeconds(seconds);
    }
    TowerManager* heroTower = nullptr;
    TowerManager* first = nullptr;
    TowerManager* second = nullptr;
    Character* hero = nullptr;
};

// The towers stand 5 and 10 units from the hero's, so the first is the nearest. Both are listed in
// enemyTowers, but the drop slots of the second stay Block until its turn comes.
TEST_F(TowerWins, StartOpensOnlyTheHerosAndTheNearestEnemyTower) {
    Build(4, true);
    EXPECT_EQ(hero->myTower, heroTower);
    EXPECT_EQ(hero->currentEnemyTower, first);
    EXPECT_EQ(hero->enemyTowers.size(), 2u);
    EXPECT_EQ(SlotOf(heroTower, 1, 0)->slotType, SlotType::Friendly);
    EXPECT_EQ(SlotOf(first, 2, 0)->slotType, SlotType::Friendly);
    EXPECT_EQ(SlotOf(first, 2, 1)->slotType, SlotType::Enemy);
    EXPECT_EQ(SlotOf(second, 0, 0)->slotType, SlotType::Block);
}

TEST_F(TowerWins, LeavingAWonFloorRetiresItOnce) {
    // Five floors keep the tower above the size at which a win takes it over or a won floor is
    // kept.
    Build(5, false);
    auto steps = Count(EventManager::LockFightWinAdd);
    engine::Ref<Tower> won = first->towerDatas[1].tower;
    DropOn(SlotOf(first, 1, 0));
    EXPECT_EQ(hero->healt, 11);
    EXPECT_EQ(hero->killTower, won);

    // Back onto the same floor: nothing is retired.
    DropOn(SlotOf(first, 1, 0), 0.1);
    EXPECT_EQ(*steps, 0);
    EXPECT_EQ(first->towerDatas.size(), 5u);

    // Onto the next floor, already cleared: the won floor goes, one step is counted.
    SlotOf(first, 2, 1)->character->Fall();
    DropOn(SlotOf(first, 2, 0), 0.1);
    EXPECT_EQ(*steps, 1);
    EXPECT_EQ(first->towerDatas.size(), 4u);
    EXPECT_EQ(hero->lastKillTower, nullptr);
    // The floor leaves towerDatas at once, but its object is destroyed later, which the Ref shows.
    engine::Engine::StepSeconds(1.0);
    EXPECT_FALSE(won);

    // Placed again without a fight in between: no second step.
    EventManager::CharacterTake.Raise(hero);
    EventManager::CharacterPlace.Raise(hero);
    EXPECT_EQ(*steps, 1);
}

// Sets lastKillTower by hand and calls the rule directly, without a drag or a fight. The limit
// lies between the two cases: four floors drop to three and count a step, three stay and count
// none.
TEST_F(TowerWins, ShortTowersKeepTheirFloors) {
    for (int floors : {3, 4}) {
        SCOPED_TRACE(floors);
        SetUp();
        Build(floors, false);
        auto steps = Count(EventManager::LockFightWinAdd);
        hero->lastKillTower = first->towerDatas[0].tower;
        CharacterStateRules::KillTowerControl(hero);
        // Three floors stay three; four lose the won one.
        EXPECT_EQ(first->towerDatas.size(), 3u);
        EXPECT_EQ(*steps, floors == 3 ? 0 : 1);
        TearDown();
    }
}

// A won floor left while its tower still slides retires once the slide is over, the step counted at once.
TEST_F(TowerWins, AWonFloorLeftDuringASlideRetiresAfterIt) {
    Build(5, false);
    auto steps = Count(EventManager::LockFightWinAdd);
    // A plain pointer will do, since it is only compared after the floor may have been destroyed,
    // never followed.
    Tower* won = first->towerDatas[0].tower.get();
    first->RemoveTower(4); // the top floor slides out
    hero->lastKillTower = won;
    CharacterStateRules::KillTowerControl(hero);
    EXPECT_EQ(*steps, 1);
    // RemoveTower has already taken the top floor off the list, 5 to 4. The won floor is still
    // listed although its step is counted; it goes after the slide, 4 to 3.
    EXPECT_EQ(first->towerDatas.size(), 4u);
    engine::Engine::StepSeconds(0.6);
    EXPECT_EQ(first->towerDatas.size(), 3u) << "the won floor went after the slide";
    for (const TowerData& data : first->towerDatas)
        EXPECT_NE(data.tower.get(), won);
}

TEST_F(TowerWins, WinOnAShortTowerTakesItOver) {
    struct Case {
        std::string name;
        int floors;
        bool secondTower;
        bool takeOver;
        size_t floorsAfter;
    };
    // A tower of up to three floors is taken over by a win on it. The three-floor tower ends with
    // four because an upgrade floor is added during the rebuild, while a single floor stays one
    // and logs a note instead.
    const std::vector<Case> cases = {
        {"four floors: the hero stays", 4, true, false, 4},
        {"three floors: taken, the next tower opens", 3, true, true, 4},
        {"the last enemy tower", 3, false, true, 4},
        {"a single floor gets no upgrade floors", 1, true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Build(c.floors, c.secondTower);
        auto cameraMoves = Count(EventManager::CameraMoveNextPoint);
        DropOn(SlotOf(first, c.floors - 1, 0));
        // Added to the 1.2 seconds in DropOn, this leaves time for the takeover and the rebuild
        // after the fight.
        engine::Engine::StepSeconds(1.0);

        EXPECT_EQ(*cameraMoves, c.takeOver ? 1 : 0);
        EXPECT_EQ(hero->healt, 11);
        EXPECT_EQ(hero->slotType, SlotType::Friendly);
        ASSERT_TRUE(hero->currentSlot);
        EXPECT_EQ(hero->currentSlot->character, hero);
        EXPECT_EQ(first->towerDatas.size(), c.floorsAfter);
        if (!c.takeOver) {
            EXPECT_EQ(hero->myTower, heroTower);
            EXPECT_EQ(hero->currentEnemyTower, first);
            TearDown();
            continue;
        }
        EXPECT_EQ(hero->myTower, first);
        EXPECT_EQ(hero->currentSlot->tower->towerManager, first) << "seated in the rebuilt tower";
        // Enemy floors are made from group 0 and hero floors from group 1, so this shows that
        // every floor was changed over to the hero's kind.
        for (const TowerData& data : first->towerDatas)
            EXPECT_EQ(data.groupID, 1);
        // The tower the hero came from closes, so it cannot be dragged back there.
        EXPECT_EQ(SlotOf(heroTower, 0, 0)->slotType, SlotType::Block);
        if (c.secondTower) {
            EXPECT_EQ(hero->currentEnemyTower, second);
            EXPECT_EQ(SlotOf(second, 0, 0)->slotType, SlotType::Friendly);
        } else {
            EXPECT_EQ(hero->currentEnemyTower, nullptr);
        }
        // The tower just taken leaves the list: two become one, or one becomes none.
        EXPECT_EQ(hero->enemyTowers.size(), c.secondTower ? 1u : 0u);
        bool noted = false;
        for (const std::string& line : engine::Log::TakeRecent())
            noted = noted || line.find("single floor") != std::string::npos;
        EXPECT_EQ(noted, c.floors == 1);
        TearDown();
    }
}

// The whole level: a hero of 5 beside a tower of stronger enemies, whose bottom floor lies under PLAY.
class HeroBeforePlay : public testsupport::PlayedLevel {};

// A hero of 5 loses to any enemy here, the weakest being 11, so a drop by mistake would show as a
// fall or a lost game.
TEST_F(HeroBeforePlay, ATouchBeforePlayEndsInItsSlotAndPlayStartsNoFight) {
    // The upgrade at the top frames the towers so that PLAY sits over the enemy tower's bottom floor.
    levelText = "Tower 0,Tower 1\nPlayer=5,Normal=20\n,Normal=39\n,Fat=11\n,\n,\n,Upgrade=+=31\n";
    Launch();
    Character* hero = app::FindHero();
    ASSERT_NE(hero, nullptr);
    Slot* home = hero->currentSlot.get();
    std::optional<engine::Vec2> at = app::HeroPoint();
    ASSERT_TRUE(at);
    engine::Input::QueuePointerDown(*at);
    // Holding the press for a few frames makes sure the hero is really picked up before the
    // release.
    for (int i = 0; i < 3; ++i)
        Step();
    engine::Input::QueuePointerUp(*at);
    Step();
    Step();
    EXPECT_EQ(home->character, hero) << "back in its slot on release";
    // PLAY covers an enemy floor, so if the hero were still held, the button's own release would
    // drop it into a fight.
    ASSERT_TRUE(Tap("PlayButton"));
    Wait(3);
    EXPECT_EQ(GameManager::instance->currentState->Name(), "GameManager_Start") << "no fight, no loss";
    ASSERT_TRUE(hero);
    EXPECT_EQ(home->character, hero);
    EXPECT_EQ(hero->healt, 5);
    EXPECT_FALSE(hero->fall);
}

} // namespace
