// The showcase sequence: the camera's flights, the boss's steps, the princess knocked away or dancing,
// and the lost level at its end.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "battle/Character.h"
#include "core/EventManager.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "tests/support/TestWorld.h"
#include "showcase/Creative.h"

namespace {

using engine::Vec3;

// Drives a Creative component through a small stage of two cameras, a boss and a princess, and
// checks it by stepping game time. SetUp builds that stage in a fresh world and counts lost games.
// Tests add camera poses, start the sequence, then use Run for a relative wait or RunTo for a
// moment on the sequence's own clock. Checks just before and just after a moment pin down when
// each change happens.
class Showcase : public ::testing::Test {
  protected:
    Connections kept_; // the test's own subscriptions
    void SetUp() override {
        world_.Renew();
        engine::GameObject* eye = engine::CreateObject("Creative Camera");
        eye->tag = "MainCamera";
        showcaseCamera = eye->AddComponent<engine::Camera>();
        // Both cameras carry the tag MainCamera. The showcase one starts inactive, so the later
        // checks on Camera::Main() can tell that the sequence switched over and back.
        eye->SetActive(false);
        engine::GameObject* level = engine::CreateObject("Main Camera");
        level->tag = "MainCamera";
        level->transform()->SetPosition(kLevelEye);
        level->AddComponent<engine::Camera>();

        engine::GameObject* bossObject = engine::CreateObject("Boss");
        bossObject->transform()->SetPosition(kBoss);
        bossAnimator = bossObject->AddComponent<engine::Animator>();
        auto* boss = bossObject->AddComponent<Character>();
        boss->slotType = SlotType::Enemy;
        boss->boss = true;
        boss->animator = bossAnimator;
        engine::GameObject* floor = engine::CreateObject("Floor");
        princess = engine::CreateObject("Princess", floor->transform());
        princess->transform()->SetPosition(kPrincess);
        princessAnimator = princess->AddComponent<engine::Animator>();
        body = princess->AddComponent<engine::Rigidbody>();
        // Kinematic and without gravity, she stays at kPrincess until the push turns her into a
        // ragdoll, so a change of isKinematic marks that moment.
        body->isKinematic = true;
        body->useGravity = false;

        creative = engine::CreateObject("Creative")->AddComponent<Creative>();
        creative->moveTime = kMoveTime;
        creative->creativeCamera = showcaseCamera;
        creative->boss = boss;
        creative->princess = princess;
        creative->ragdollRb = {body};
        // A lost game adds 1 and a won one adds 0. Counting rather than setting a flag lets a test
        // notice a second lose event.
        kept_ += EventManager::GameOver.Connect(&probe, [this](bool win) { losses += !win; });
        // The step comes after the fields are filled in, so what Creative does in its first frame
        // finds its boss, camera and princess.
        engine::Engine::Step();
    }

    // Poses are flown to in the order they are added, so the order of the calls matters.
    engine::Transform* AddPose(Vec3 at) {
        engine::GameObject* pose = engine::CreateObject("Pose");
        pose->transform()->SetPosition(at);
        creative->points.push_back(pose->transform());
        return pose->transform();
    }
    static void Run(double seconds) { engine::Engine::StepSeconds(seconds); }
    // Seconds since the first call after a start.
    void RunTo(double t) {
        if (!started) started = engine::Time::time();
        engine::Engine::StepSeconds(*started + t - engine::Time::time());
    }
    std::optional<double> started;
    static float Apart(Vec3 a, Vec3 b) { return Vec3::Distance(a, b); }
    Vec3 Eye() const { return showcaseCamera->transform()->position(); }
    Vec3 BossAt() const { return bossAnimator->transform()->position(); }

    static constexpr float kMoveTime = 1.0f;
    static constexpr Vec3 kLevelEye{0, 2, -10};
    static constexpr Vec3 kBoss{6, 0, 0};
    static constexpr Vec3 kPrincess{7.5f, 0, 0};
    testsupport::TestWorld world_;
    engine::Camera* showcaseCamera = nullptr;
    engine::Animator* bossAnimator = nullptr;
    engine::Animator* princessAnimator = nullptr;
    engine::GameObject* princess = nullptr;
    engine::Rigidbody* body = nullptr;
    Creative* creative = nullptr;
    int probe = 0;
    int losses = 0;
};

TEST_F(Showcase, BossShowsOffAtStartThenIdles) {
    EXPECT_EQ(bossAnimator->lastTrigger(), "Creative");
    // 2.9 s and then 3.1 s in total bracket the change to Idle at about 3 s.
    Run(2.9);
    EXPECT_EQ(bossAnimator->lastTrigger(), "Creative");
    Run(0.2);
    EXPECT_EQ(bossAnimator->lastTrigger(), "Idle");
}

TEST_F(Showcase, SequenceFliesPushesKnocksThePrincessAwayAndLosesOnce) {
    engine::Transform* first = AddPose({2, 3, -6});
    engine::Transform* second = AddPose({9, 2, -6});
    creative->CreativeStart();
    EXPECT_TRUE(showcaseCamera->gameObject()->activeSelf());
    EXPECT_EQ(engine::Camera::Main(), showcaseCamera) << "the game looks through the showcase camera";
    EXPECT_LT(Apart(Eye(), kLevelEye), 0.01f) << "it starts where the level's camera is";

    // Flight to the first pose [0, 1], the turn [1, 1.5], the step back, push and second flight [1.5, 2],
    // the way home [2, 2.5], the flight back [2.5, 3.5], then the end.
    RunTo(0.99);
    // The way from (0, 2, -10) to (2, 3, -6) is about 4.58 units, so 0.01 means the flight is all
    // but over.
    EXPECT_LT(Apart(Eye(), first->position()), 0.01f);
    RunTo(1.49);
    // remainder folds the angle into -180 to 180, so 450 or -270 also counts as 90. At 90 the boss
    // faces +x, from x = 6 towards the princess at 7.5.
    EXPECT_NEAR(std::remainder(bossAnimator->transform()->eulerAngles().y, 360.0f), 90, 0.1f);
    EXPECT_TRUE(body->isKinematic);
    RunTo(1.51);
    EXPECT_EQ(bossAnimator->lastTrigger(), "Push");
    EXPECT_FALSE(body->isKinematic) << "the princess is a ragdoll now";
    EXPECT_FALSE(princessAnimator->enabled());
    EXPECT_GT(body->velocity.x, 5) << "knocked along her right";
    RunTo(1.99);
    // Facing +x, a step back of 1.2 takes the boss from x = 6 to 4.8.
    EXPECT_LT(Apart(BossAt(), kBoss + Vec3{-1.2f, 0, 0}), 0.05f) << "a step back along its forward";
    RunTo(2.49);
    EXPECT_LT(Apart(BossAt(), kBoss), 0.05f) << "and home again";
    EXPECT_EQ(bossAnimator->lastTrigger(), "Idle");
    EXPECT_LT(Apart(Eye(), second->position()), 0.1f) << "the second flight ends on the second pose";

    // Called in mid-sequence, with both poses used up. A restart would also move the lose event
    // away from 3.5 s, which the next checks would catch.
    creative->CreativeStart();
    EXPECT_EQ(creative->currentPose(), 2) << "a second start does nothing";
    RunTo(3.45);
    EXPECT_EQ(losses, 0);
    RunTo(3.55);
    EXPECT_EQ(losses, 1) << "two flights and three boss steps: the lose event at 3.5 s";
    EXPECT_LT(Apart(Eye(), kLevelEye), 0.01f) << "back at the level's camera";
    EXPECT_FALSE(showcaseCamera->gameObject()->activeSelf());
    EXPECT_NE(engine::Camera::Main(), showcaseCamera);
    // The Ref is true while she exists and turns false once she is destroyed, which the raw
    // pointer could not show.
    engine::Ref<engine::GameObject> gone(princess);
    // The end at 3.5 s plus 3 s gives 6.5 s, which 6.45 and 6.6 bracket.
    RunTo(6.45);
    EXPECT_TRUE(gone);
    RunTo(6.6);
    EXPECT_FALSE(gone) << "the princess is taken away 3 s after the end";
    // Runs well past the end to show that no second lose event follows.
    RunTo(10);
    EXPECT_EQ(losses, 1);
}

TEST_F(Showcase, WithOnePoseTheSecondFlightStaysPut) {
    Vec3 only = AddPose({2, 3, -6})->position();
    creative->CreativeStart();
    RunTo(1.02);
    EXPECT_LT(Apart(Eye(), only), 0.01f);
    // Just before 2.5 s, when a second flight would have ended had there been a pose for it.
    RunTo(2.48);
    EXPECT_LT(Apart(Eye(), only), 0.01f) << "no pose left: the camera stays";
    EXPECT_EQ(creative->currentPose(), 1);
}

TEST_F(Showcase, WonLevelSendsThePrincessAsideToDanceALostOneDoesNothing) {
    // The event is raised directly, without the sequence, and the loss comes first so that she is
    // still untouched when it is checked.
    EventManager::GameOver.Raise(false);
    EXPECT_EQ(princess->transform()->parent()->gameObject()->name(), "Floor");
    EXPECT_NE(princessAnimator->lastTrigger(), "Dance");

    EventManager::GameOver.Raise(true);
    EXPECT_EQ(princess->transform()->parent(), nullptr) << "detached where she stood";
    EXPECT_LT(Apart(princess->transform()->position(), kPrincess), 0.01f);
    // The small margin lets the last frame of her move finish; she ends at (5.8, 0, 1).
    Run(Creative::kBossStep + 0.02);
    // Her forward is +z and her right +x.
    EXPECT_LT(Apart(princess->transform()->position(), kPrincess + Vec3{-1.7f, 0, 1}), 0.01f);
    EXPECT_EQ(princessAnimator->lastTrigger(), "Dance");
}

} // namespace
