// The level's colour theme, the growth of the hero's tower by won steps, and the debug keys.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/BattleEvents.h"
#include "battle/Character.h"
#include "battle/Lock.h"
#include "battle/Slot.h"
#include "battle/Tower.h"
#include "battle/TowerManager.h"
#include "battle/TowerPrefabData.h"
#include "core/EventManager.h"
#include "core/GameData.h"
#include "flow/CameraManager.h"
#include "flow/FlowEvents.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Skybox.h"
#include "tests/support/TestWorld.h"

namespace {

// The tests act on a LevelManager through static events and stepped engine time, then read its
// fields, the materials and the log. SetUp builds a camera with a skybox, a GameManager that
// serves as a handle to data, and a LevelManager with three entries in its theme tables. Raising
// SetVariable with gm applies the theme of data.level. A tower becomes the followed one through
// its own Create, through TowerManagerIsNextTower, or by the search for the hero. LockFightWinAdd
// then counts as one won step for that tower. Locks are collected two frames after a tower is
// chosen, so tests about locks step two frames first.
class Levels : public ::testing::Test {
  protected:
    Connections kept_; // the test's own subscriptions
    testsupport::TestWorld world_;
    void SetUp() override {

        engine::GameObject* camera = engine::CreateObject("Camera");
        skybox = camera->AddComponent<engine::Skybox>();
        cameraManager = camera->AddComponent<CameraManager>();

        // The fields are set inside the build bracket, so gameData and cameraManager are in place
        // by the time EndBuild finishes the object.
        engine::Engine::BeginBuild();
        engine::GameObject* managerObject = engine::CreateObject("GameManager");
        gm = managerObject->AddComponent<GameManager>();
        gm->sceneType = SceneType::Main; // only a handle here: no level flow of its own
        gm->gameData = &data;
        gm->cameraManager = cameraManager;
        engine::Engine::EndBuild(managerObject);

        levelManager = engine::CreateObject("LevelManager")->AddComponent<LevelManager>();
        levelManager->mat_enemy = engine::MakeMaterial("Enemy", engine::Color::White());
        levelManager->mat_enemyTower = engine::MakeMaterial("EnemyTower", engine::Color::White());
        // Entry i has strength 0.1 * (i + 1), in red for enemies, green for their tower and blue
        // for the sky. Theme 1 is thus {0.2, 0, 0, 1} for enemies, and a wrong index or a swapped
        // table shows as a different colour.
        for (int i = 0; i < 3; ++i) {
            float v = 0.1f * (i + 1);
            levelManager->clrs_Enemy.push_back({v, 0, 0, 1});
            levelManager->clrs_EnemyTower.push_back({0, v, 0, 1});
            levelManager->skyboxes.push_back(engine::MakeMaterial("Sky" + std::to_string(i), {0, 0, v, 1}));
        }
        // Drops what set-up itself logged; the tests that compare the whole log would otherwise
        // find extra lines in it.
        engine::Log::TakeRecent();
    }

    // A tower of `floors` plain floors, each standing on the one below.
    TowerManager* BuildTower(const std::string& name, int floors) {
        // The catalogue holds one group with one floor. Its End child sits one unit above the
        // floor's origin and is the tower's endPos, the place where the next floor stands.
        auto catalogue = std::make_shared<TowerPrefabData>();
        catalogue->towerGroups = {{"Plain", {{"Floor", [](engine::GameObject& root) {
                                                  Tower* tower = root.AddComponent<Tower>();
                                                  engine::GameObject* end =
                                                      engine::CreateObject("End", root.transform());
                                                  end->transform()->SetLocalPosition({0, 1, 0});
                                                  tower->endPos = end->transform();
                                              }}}}};
        engine::Engine::BeginBuild();
        engine::GameObject* object = engine::CreateObject(name);
        TowerManager* tower = object->AddComponent<TowerManager>();
        tower->towerPrefabData = catalogue;
        tower->towerDatas.assign(floors, TowerData{0, 0, nullptr});
        engine::Engine::EndBuild(object);
        return tower;
    }

    // This lock closes no slot, so it suits tests that only count the locks found. AddLockOn calls
    // SetLock again to give it a slot.
    Lock* AddLock(int completionStep) {
        Lock* lock = engine::CreateObject("Lock")->AddComponent<Lock>();
        lock->SetLock(nullptr, completionStep);
        return lock;
    }

    // A lock closing a slot of `tower`'s floor 1, so its key floor grows that tower.
    Lock* AddLockOn(TowerManager* tower, int completionStep) {
        // Needs a tower of at least two floors whose floor 1 already exists; the tests step the
        // engine and call Create before they come here.
        Tower* floor = tower->towerDatas[1].tower.get();
        Slot* slot = engine::CreateObject("Slot", floor->transform())->AddComponent<Slot>();
        slot->tower = floor;
        Lock* lock = AddLock(completionStep);
        lock->SetLock(slot, completionStep);
        return lock;
    }

    // One won step, and time for the growth check and the slide of a new floor.
    void WinStep() {
        EventManager::LockFightWinAdd.Raise();
        engine::Engine::StepSeconds(1.5);
    }

    // The GameManager holds the address of this object, so a test picks a level by writing here
    // and then raising SetVariable.
    GameData data;
    engine::Skybox* skybox = nullptr;
    CameraManager* cameraManager = nullptr;
    GameManager* gm = nullptr;
    LevelManager* levelManager = nullptr;
};

// The index is the level divided by 12, rounded down, then wrapped into the number of themes: 35
// gives 2, 36 gives 3 and wraps to 0, and 100 gives 8, which a single theme wraps to 0. Level -1
// must round down to -1 and wrap to 2; plain integer division would cut it to 0.
TEST_F(Levels, ThemeChangesEveryTwelveLevelsAndCycles) {
    struct Case {
        int level, themes, expected;
    };
    for (Case c : {Case{0, 3, 0}, Case{11, 3, 0}, Case{12, 3, 1}, Case{35, 3, 2}, Case{36, 3, 0},
                   Case{100, 1, 0}, Case{-1, 3, 2}})
        EXPECT_EQ(LevelManager::ThemeIndex(c.level, c.themes), c.expected)
            << "level " << c.level << " with " << c.themes << " themes";
}

TEST_F(Levels, SetVariableColoursTheLevelAndTheSky) {
    // Level 12 is the first of theme 1, so entry 1 is expected from the three tables.
    data.level = 12;
    EventManager::SetVariable.Raise(gm);
    EXPECT_EQ(levelManager->GetCurrentEnemyColor(), levelManager->clrs_Enemy[1]);
    EXPECT_EQ(levelManager->mat_enemy->color, levelManager->clrs_Enemy[1]);
    EXPECT_EQ(levelManager->mat_enemyTower->color, levelManager->clrs_EnemyTower[1]);
    // The fixture does not assign this field; the level manager has to find the camera's skybox
    // itself.
    EXPECT_EQ(levelManager->skybox.get(), skybox);
    EXPECT_EQ(skybox->material, levelManager->skyboxes[1]);
    // The default colour is entry 0 whatever theme is current.
    EXPECT_EQ(levelManager->GetDefaultEnemyColor(), levelManager->clrs_Enemy[0]);
}

TEST_F(Levels, ThemeTablesTooShortAreReportedNotReadPast) {
    // Level 24 asks for theme 2 (24 / 12), which the colour tables have and the shortened skyboxes
    // lacks. The cycle does not shrink to the shorter table: the colours still change, the sky is
    // left without a material, and one line names the table.
    levelManager->skyboxes.resize(1);
    data.level = 24;
    EventManager::SetVariable.Raise(gm);
    EXPECT_EQ(levelManager->mat_enemy->color, levelManager->clrs_Enemy[2]);
    EXPECT_EQ(skybox->material, nullptr);
    std::vector<std::string> lines = engine::Log::TakeRecent();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "LevelManager: skyboxes has no entry for theme 2");

    // With no enemy colours there is no theme to choose. The comparison takes in the whole log, so
    // the short skyboxes table must not be reported again here.
    levelManager->clrs_Enemy.clear();
    EventManager::SetVariable.Raise(gm);
    EXPECT_EQ(engine::Log::TakeRecent(),
              std::vector<std::string>{
                  "LevelManager: clrs_Enemy is empty, the level keeps the colours of its scene"});
}

TEST_F(Levels, HeroTowerIsFoundHalfASecondAfterTheStart) {
    TowerManager* heroTower = BuildTower("Hero Tower", 2);
    TowerManager* enemyTower = BuildTower("Enemy Tower", 2);
    auto figure = [](const std::string& name, SlotType type, TowerManager* tower) {
        engine::Engine::BeginBuild();
        engine::GameObject* object = engine::CreateObject(name);
        Character* character = object->AddComponent<Character>();
        character->slotType = type;
        character->myTower = tower;
        engine::Engine::EndBuild(object);
        return character;
    };
    // The enemy is made first, so a search that merely took the first character could end at
    // enemyTower.
    figure("Enemy", SlotType::Enemy, enemyTower);
    Character* hero = figure("Hero", SlotType::Friendly, heroTower);

    EventManager::SetVariable.Raise(gm);
    // At 0.45 s the search has not run yet; the further 0.1 s takes the clock to 0.55 s, past the
    // half second.
    engine::Engine::StepSeconds(0.45);
    EXPECT_FALSE(levelManager->towerManager);
    hero->slotType = SlotType::Block; // a first fight decided within the half second
    engine::Engine::StepSeconds(0.1);
    EXPECT_EQ(levelManager->towerManager.get(), heroTower) << "the hero in a fight is the hero";
}

TEST_F(Levels, AStepGrowsTheTowerUnlessALockBringsItsKeyFloorThen) {
    TowerManager* tower = BuildTower("Hero Tower", 3);
    engine::Engine::Step();
    tower->Create(); // announces itself: the level manager follows it
    ASSERT_EQ(levelManager->towerManager.get(), tower);
    // The lock opens at step 1 and brings one floor, so the tower goes from 3 to 4; growth by the
    // step as well would make 5. With the lock spent, the next two steps add a floor each, giving
    // 5 and 6.
    AddLockOn(tower, 1);
    engine::Engine::StepFrames(2);
    ASSERT_EQ(levelManager->locks.size(), 1u);

    WinStep();
    EXPECT_EQ(levelManager->currentTowerStep, 1);
    EXPECT_EQ(tower->towerDatas.size(), 4u) << "the lock's key floor, and no floor of the step's own";
    WinStep();
    EXPECT_EQ(tower->towerDatas.size(), 5u);
    WinStep();
    EXPECT_EQ(tower->towerDatas.size(), 6u);
}

// A lock counts the steps from its own start, and stops only the growth of its own tower: one inserted
// after the count began, or left unopened on a tower the hero has left, neither keeps a floor back.
TEST_F(Levels, OnlyALockBringingItsKeyFloorToThisTowerKeepsItsGrowthBack) {
    TowerManager* left = BuildTower("Left Tower", 3);
    TowerManager* tower = BuildTower("Hero Tower", 3);
    engine::Engine::Step();
    left->Create();
    AddLockOn(left, 1); // left behind unopened, opening at the first step
    // Until here the level manager followed the left tower. This call moves it to the hero's tower
    // while the left one keeps its unopened lock, so the first step grows both from 3 to 4: one by
    // its own growth, the other by the key floor.
    tower->Create();
    engine::Engine::StepFrames(2);
    WinStep();
    EXPECT_EQ(tower->towerDatas.size(), 4u) << "the other tower's lock does not stop this one";
    EXPECT_EQ(left->towerDatas.size(), 4u) << "it brought its key floor there";

    // The tower's count already stands at 1, while this lock starts from 0 and opens at the next
    // win. Matching its step 1 against the tower's count of 2 would miss it and add a second
    // floor, giving 6 instead of 5.
    AddLockOn(tower, 1); // inserted late: its first step is the tower's second
    WinStep();
    EXPECT_EQ(levelManager->currentTowerStep, 2);
    EXPECT_EQ(tower->towerDatas.size(), 5u) << "the late lock's key floor only";
    WinStep();
    EXPECT_EQ(tower->towerDatas.size(), 6u);
}

TEST_F(Levels, WithoutLocksEveryStepGrowsTheTowerAfterATenthOfASecond) {
    TowerManager* tower = BuildTower("Hero Tower", 3);
    engine::Engine::Step();
    tower->Create();
    engine::Engine::StepFrames(2);

    // Raised directly, since WinStep would run past the moment of interest. The tower still has 3
    // floors at 0.08 s and has 4 at 0.13 s, which puts the growth at about 0.1 s.
    EventManager::LockFightWinAdd.Raise();
    engine::Engine::StepSeconds(0.08);
    EXPECT_EQ(tower->towerDatas.size(), 3u);
    engine::Engine::StepSeconds(0.05);
    EXPECT_EQ(tower->towerDatas.size(), 4u);
    // Lets the new floor finish its slide before the next step is won.
    engine::Engine::StepSeconds(1.5);
    WinStep();
    EXPECT_EQ(tower->towerDatas.size(), 5u);
}

TEST_F(Levels, NextTowerRestartsTheCountAndFindsItsLocksTwoFramesLater) {
    TowerManager* first = BuildTower("First", 3);
    TowerManager* second = BuildTower("Second", 3);
    engine::Engine::Step();
    EventManager::TowerManagerIsNextTower.Raise(first);
    WinStep();
    ASSERT_EQ(levelManager->currentTowerStep, 1);

    EventManager::TowerManagerIsNextTower.Raise(second);
    EXPECT_EQ(levelManager->towerManager.get(), second);
    EXPECT_EQ(levelManager->currentTowerStep, 0);
    // Added after the tower was announced and still found, because the search waits two frames;
    // locks put in place during that time are not missed.
    AddLock(2);
    engine::Engine::Step(); // this frame's end and the next one's
    EXPECT_TRUE(levelManager->locks.empty());
    engine::Engine::Step();
    EXPECT_EQ(levelManager->locks.size(), 1u);
}

// Only in a development build, and once a level: whichever key comes first ends it, the other then does
// nothing.
TEST_F(Levels, KeysWAndLEndTheLevelOnceAndOnlyInADevelopmentBuild) {
    // The field ends lists the results expected from GameOver in order: true for W, false for L. A
    // second key adds no entry, and a player's build gives an empty list.
    struct Case {
        bool dev;
        std::vector<const char*> keys;
        std::vector<bool> ends;
    };
    const Case cases[] = {{true, {"W"}, {true}},       {true, {"L"}, {false}},     {true, {"W", "L"}, {true}},
                          {true, {"L", "W"}, {false}}, {true, {"W", "W"}, {true}}, {false, {"W", "L"}, {}}};
    for (const Case& c : cases) {
        // The test framework calls SetUp once per test, so it is called by hand for each renewed
        // world. It also points the fixture's fields at the new objects.
        world_.Renew();
        SetUp();
        engine::Application::SetDevelopmentBuild(c.dev);
        int probe = 0;
        std::vector<bool> ends;
        kept_ += EventManager::GameOver.Connect(&probe, [&](bool win) { ends.push_back(win); });
        for (const char* key : c.keys) {
            // The release, with a step of its own, makes the following key a new press; without it
            // the second W of {W, W} would prove nothing.
            engine::Input::QueueKeyDown(key);
            engine::Engine::Step();
            engine::Input::QueueKeyUp(key);
            engine::Engine::Step();
        }
        EXPECT_EQ(ends, c.ends) << (c.dev ? "development build, " : "a player's build, ") << c.keys.size()
                                << " keys, the first " << c.keys[0];
        // The handler refers to ends and probe, which go out of scope with this pass, so it has to
        // be disconnected before the next case raises GameOver.
        kept_.Clear();
    }
}

} // namespace
