// Chests: the coin value is announced at start, and the chest opens when its guard falls.
#include <cmath>

#include "battle/Chest.h"
#include "tests/battle/BattleScene.h"

namespace {

using battletest::kFrame;

class Chests : public battletest::BattleScene {
  protected:
    Connections kept_; // the test's own subscriptions
};

TEST_F(Chests, OpensWithinAFrameOfItsGuardsFall) {
    MakeSlot({2, 0, 0}, SlotType::Enemy);
    Character* guard = MakeFigure("Guard", {2, 0, 0}, SlotType::Enemy, 3);
    engine::GameObject* floor = engine::CreateObject("Floor");
    engine::GameObject* object = engine::CreateObject("Chest", floor->transform());
    object->transform()->SetPosition({3, 0, 0});
    engine::GameObject* fx = engine::CreateObject("Fx", object->transform());
    fx->SetActive(false);
    engine::Transform* hinge = engine::CreateObject("Hinge", object->transform())->transform();
    auto* chest = object->AddComponent<Chest>();
    // The chest gets its coin value, effect, hinge and guard by hand, before its first frame runs.
    chest->SetSceneData(25, fx, hinge, guard);
    int announced = 0;
    kept_ += EventManager::SetChest.Connect(this, [&](int coin) { announced = coin; });

    // With the guard still standing, the coin value is announced but the effect stays hidden.
    engine::Engine::StepFrames(5);
    EXPECT_EQ(announced, 25);
    EXPECT_FALSE(fx->activeSelf());

    // One frame after the fall the chest shows its effect, lets go of the guard and leaves the
    // floor object, keeping its world position.
    guard->Fall();
    engine::Engine::Step();
    EXPECT_TRUE(fx->activeSelf());
    EXPECT_EQ(chest->GetCharacter(), nullptr);
    EXPECT_EQ(object->transform()->parent(), nullptr);
    EXPECT_EQ(object->transform()->position(), (engine::Vec3{3, 0, 0}));

    // The lid takes about one second to reach 80 degrees, so half way it must be strictly between
    // the ends; the extra kFrame covers the frame in which it starts.
    engine::Engine::StepSeconds(0.5);
    float halfway = hinge->localEulerAngles().x;
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 80);
    engine::Engine::StepSeconds(0.5 + kFrame);
    EXPECT_NEAR(hinge->localEulerAngles().x, 80, 1e-3);
}

} // namespace
