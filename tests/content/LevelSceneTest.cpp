// A level scene built from a level file: towers, floors, figures and pieces where the file puts them.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "battle/Character.h"
#include "battle/CharacterUpgrade.h"
#include "battle/Chest.h"
#include "battle/Lock.h"
#include "battle/Slot.h"
#include "battle/Tower.h"
#include "battle/TowerManager.h"
#include "content/Game.h"
#include "content/Layout.h"
#include "content/LevelScene.h"
#include "content/levels/LevelFile.h"
#include "core/EventManager.h"
#include "flow/GameManager.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "tests/support/TestWorld.h"

namespace {

// Turns a short level text into a running scene and checks the objects, screen positions and play
// that come of it. Build parses the text into the fixture's layout, registers a scene made from
// that layout, loads it and steps one frame. The tests then step further frames or seconds where
// the camera or a fight needs time, and find objects by type or by name, so renaming scene objects
// such as "Point 0" or "Marker 0" breaks them.
class LevelScene : public ::testing::Test {
  protected:
    testsupport::TestWorld world_;
    void SetUp() override { engine::Prefs::Open(dir.str()); }

    void Build(const std::string& text) {
        std::string error;
        ASSERT_TRUE(content::ParseLevelText(text, "test.csv", layout, error)) << error;
        // The builder captures the fixture and reads the layout when the scene is built, so the
        // layout must be filled before LoadScene and live in a member rather than in a local.
        engine::SceneManager::RegisterScene("Level", [this] { content::BuildLevelScene(layout); });
        engine::SceneManager::LoadScene("Level");
        engine::Engine::Step();
    }

    // The tests index this list by the column of the level text: entry 0 is the hero's tower.
    std::vector<TowerManager*> Towers() { return engine::FindObjectsOfType<TowerManager>(); }

    testsupport::TempDir dir{"scene"};
    content::LevelLayout layout;
};

TEST_F(LevelScene, BuildsTowersFloorsAndFigures) {
    // The first row is the bottom floor. An empty cell below a filled one is a floor of its own,
    // as in tower 1, while empty cells above a tower's last filled one add nothing: tower 0 has
    // two floors, not three.
    Build("Tower 0,Tower 1,Tower 2\n"
          "Player=10,Normal=4/Fat=6,Muscle=8/Chest=25\n"
          "Upgrade=+=5,,Boss=30\n"
          ",Upgrade=x=2/Lock=3,\n");
    auto towers = Towers();
    ASSERT_EQ(towers.size(), 3u);
    EXPECT_EQ(towers[0]->towerDatas.size(), 2u);
    EXPECT_EQ(towers[1]->towerDatas.size(), 2u) << "the upgrade cell is no floor until the take-over";
    ASSERT_EQ(towers[1]->towerUpgrades.size(), 1u);
    EXPECT_TRUE(towers[1]->towerUpgrades[0].lockTower);
    EXPECT_EQ(towers[1]->towerUpgrades[0].lockComplateStep, 3);
    EXPECT_TRUE(towers[2]->finishTower);
    EXPECT_FALSE(towers[1]->finishTower);

    engine::Engine::StepFrames(4);
    Tower* pairFloor = towers[1]->towerDatas[0].tower.get();
    // A pair's floor has three slots: slot 0 takes the hero, and the enemies stand in slots 1 and
    // 2 in the order of the cell.
    ASSERT_EQ(pairFloor->slots.size(), 3u);
    EXPECT_EQ(pairFloor->slots[1]->character->healt, 4);
    EXPECT_EQ(pairFloor->slots[2]->character->healt, 6);
    Tower* bossFloor = towers[2]->towerDatas[1].tower.get();
    EXPECT_TRUE(bossFloor->slots[1]->character->boss);

    Tower* heroFloor = towers[0]->towerDatas[0].tower.get();
    Character* hero = heroFloor->slots[0]->character.get();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->healt, 10);
    EXPECT_EQ(towers[0]->towerDatas[1].tower->slots[0]->characterUpgrade->value, 5);
    EXPECT_EQ(engine::FindObjectsOfType<Chest>().size(), 1u);

    // After the start only the hero's tower and the nearest enemy tower are open.
    EXPECT_EQ(heroFloor->slots[0]->slotType, SlotType::Friendly);
    EXPECT_EQ(pairFloor->slots[0]->slotType, SlotType::Friendly);
    EXPECT_EQ(towers[2]->towerDatas[0].tower->slots[0]->slotType, SlotType::Block);
}

// The level bar stands in the middle of the screen; the map strip tells chest and boss levels by an icon on
// their markers, not by colour only.
TEST_F(LevelScene, TheLevelBarIsCentredAndTheMapMarksChestAndBossLevelsByIcon) {
    Build("Tower 0,Tower 1\nPlayer=10,Normal=4\n");
    std::map<std::string, engine::Vec2> centers;
    std::map<std::string, int> firstMarkerIcons;
    for (engine::Image* image : engine::FindObjectsOfType<engine::Image>(true)) {
        centers[image->gameObject()->name()] = image->center;
        // An icon's parent is one look of a marker and its grandparent the marker itself, hence
        // two steps up, with both parents checked for null.
        engine::Transform* look = image->transform()->parent();
        if (image->sprite.starts_with("icon:") && look && look->parent() &&
            look->parent()->gameObject()->name() == "Marker 0")
            ++firstMarkerIcons[image->sprite];
    }
    // Indexing the map with a missing name would quietly insert a centre, so the names are checked
    // before the sums.
    ASSERT_TRUE(centers.count("CurrentLevelImage") && centers.count("NextLevelImage") &&
                centers.count("StepGroup"));
    // The two images stand to the left and right of the middle, so it is their midpoint that must
    // lie at 360.
    EXPECT_FLOAT_EQ((centers["CurrentLevelImage"].x + centers["NextLevelImage"].x) / 2, 360);
    EXPECT_FLOAT_EQ(centers["StepGroup"].x, 360);
    // One icon on each of the three looks (ahead, current, won) of the two kinds; a plain level has none.
    EXPECT_EQ(firstMarkerIcons, (std::map<std::string, int>{{"icon:boss", 3}, {"icon:chest", 3}}));
}

TEST_F(LevelScene, FingerDragOverTheScreenLandsTheHeroInTheDropSlot) {
    Build("Tower 0,Tower 1\nPlayer=10,Normal=4/Fat=6\n");
    // Both ends of the drag are turned into screen points once, before the finger moves, so the
    // opening camera glide has to pass first or the points would go stale.
    engine::Engine::StepSeconds(1.2);
    EventManager::PlayGame.Raise();
    auto towers = Towers();
    Character* hero = towers[0]->towerDatas[0].tower->slots[0]->character.get();
    Slot* drop = towers[1]->towerDatas[0].tower->slots[0].get();
    engine::Camera* cam = engine::Camera::Main();
    engine::Vec3 from = cam->WorldToScreenPoint(hero->transform()->position() + engine::Vec3{0, 0.8f, 0});
    engine::Vec3 to = cam->WorldToScreenPoint(drop->transform()->position());
    engine::Input::QueuePointerDown({from.x, from.y});
    engine::Engine::Step();
    // One move per frame, with t going from 1/18 to 1, so the last move is already on the drop
    // point where the finger lifts.
    for (int i = 1; i <= 18; ++i) {
        float t = i / 18.0f;
        engine::Input::QueuePointerMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        engine::Engine::Step();
    }
    engine::Input::QueuePointerUp({to.x, to.y});
    engine::Engine::Step();
    EXPECT_EQ(hero->currentSlot.get(), drop);
    engine::Engine::StepSeconds(1.5);
    // The hero's own 10 plus the 4 and the 6 of the two enemies it beat.
    EXPECT_EQ(hero->healt, 20);
}

} // namespace

namespace {

TEST_F(LevelScene, CameraGlidesToTheFirstPoseFramingTheFirstTwoTowers) {
    Build("Tower 0,Tower 1\nPlayer=10,Normal=4\n,Normal=5\n,\n,Upgrade=+=5\n");
    engine::Engine::StepSeconds(1.5);
    engine::Camera* cam = engine::Camera::Main();
    engine::Transform* pose = engine::FindObject("Point 0")->transform();
    EXPECT_NEAR(engine::Vec3::Distance(cam->transform()->position(), pose->position()), 0, 1e-3);
    // Both towers' floors are on the screen, the hero's first floor and the enemy tower's top.
    engine::Vec3 heroFloor{-content::kHeroSlabWidth / 2, 0, 0};
    // The two points are the left edge of the hero's bottom slab and the right edge of the enemy
    // tower's top one. That tower counts three floors, 4, 5 and the empty cell, so the top is at
    // index 2; the upgrade above them is not a floor yet.
    engine::Vec3 enemyTop{content::kTowerSpacing + content::kSlabWidth / 2, 2 * content::kFloorHeight, 0};
    for (engine::Vec3 p : {heroFloor, enemyTop}) {
        engine::Vec3 s = cam->WorldToScreenPoint(p);
        EXPECT_GT(s.x, 0);
        EXPECT_LT(s.x, engine::Camera::kScreenWidth);
        EXPECT_GT(s.y, 0);
        EXPECT_LT(s.y, engine::Camera::kScreenHeight);
    }
}

} // namespace
