// The camera's glides along its row of poses and to a given pose, and their completion events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventManager.h"
#include "flow/CameraManager.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "tests/support/TestWorld.h"

namespace {

// Drives a camera manager through its events in a bare engine world. Build makes the poses and the
// camera, the tests raise a move request or let the start make one, and stepping the engine plays
// the glide. Results are read from the manager's transform and from a counter fed by the
// completion event. A request heads for the row's current pose, and it is the completion, not the
// request, that moves the row on. Several tests depend on that order.
class Cameras : public ::testing::Test {
  protected:
    Connections kept_; // the test's own subscriptions
    testsupport::TestWorld world_;
    // A test may run SetUp and TearDown again for a fresh camera.
    void SetUp() override {
        world_.Renew();
        // Back to zero with each set-up, so a case in a loop counts only its own completions.
        completed = 0;
        kept_ += EventManager::CameraMoveCompleted.Connect(&probe, [this] { ++completed; });
    }

    // A camera with two poses under a parent: x 10 turned 30 degrees about y, then x 20 turned 60.
    CameraManager* Build(bool playOnStart, bool posMove = true, bool rotMove = true) {
        // Two builds are opened for the two root objects, and each is closed by its own EndBuild.
        // The manager's fields are filled in between, so they are complete before it starts.
        engine::Engine::BeginBuild();
        engine::Engine::BeginBuild();
        engine::GameObject* poses = engine::CreateObject("Points");
        for (int i = 0; i < 2; ++i) {
            engine::Transform* pose =
                engine::CreateObject("Point" + std::to_string(i), poses->transform())->transform();
            pose->SetPosition({10.0f * (i + 1), 5, -10});
            pose->SetEulerAngles({0, 30.0f * (i + 1), 0});
        }
        engine::GameObject* object = engine::CreateObject("Camera");
        camera = object->AddComponent<engine::Camera>();
        CameraManager* manager = object->AddComponent<CameraManager>();
        // One second of linear motion keeps the sums simple: half the time is half the way, and
        // 1.2 seconds is enough for one whole glide.
        manager->moveTime = 1;
        manager->moveType = engine::Ease::Linear;
        manager->playOnStart = playOnStart;
        manager->posMove = posMove;
        manager->rotMove = rotMove;
        manager->pointParent = poses->transform();
        engine::Engine::EndBuild(poses);
        engine::Engine::EndBuild(object);
        return manager;
    }

    // Only the turn about y is compared, as the poses have no other. The angle gets a wider
    // tolerance than the position.
    static void ExpectAt(const CameraManager* manager, engine::Vec3 position, float yaw) {
        engine::Vec3 p = manager->transform()->position();
        EXPECT_NEAR(p.x, position.x, 1e-3);
        EXPECT_NEAR(p.y, position.y, 1e-3);
        EXPECT_NEAR(p.z, position.z, 1e-3);
        EXPECT_NEAR(manager->transform()->eulerAngles().y, yaw, 1e-2);
    }

    // Only its address matters: it identifies the subscriber to Connect.
    int probe = 0;
    int completed = 0;
    engine::Camera* camera = nullptr;
};

TEST_F(Cameras, StartTakesTheCameraAndGlidesToTheFirstPose) {
    CameraManager* manager = Build(true);
    // The first frame runs the manager's start, which collects the two poses from their parent and
    // begins the glide.
    engine::Engine::Step();
    EXPECT_EQ(manager->cam.get(), camera);
    ASSERT_EQ(manager->points.size(), 2u);
    engine::Engine::StepSeconds(0.5);
    EXPECT_NEAR(manager->transform()->position().x, 5, 0.2) << "linear: halfway after half the time";
    EXPECT_EQ(completed, 0);
    // Brings the total to 1.1 seconds, just past the move time, so the single completion has been
    // raised.
    engine::Engine::StepSeconds(0.6);
    ExpectAt(manager, {10, 5, -10}, 30);
    EXPECT_EQ(completed, 1);
}

// The start's pan dwells where it starts and settles on the first pose in the same second; a touch ends
// it at once, with its one completion, and touches later move nothing.
TEST_F(Cameras, TheStartsPanDwellsAtItsStartAndATouchEndsIt) {
    struct Case {
        const char* name;
        double touchAt; // seconds after the start; none when negative
        double arrivesBy;
    };
    // The touched case must arrive one frame of a sixtieth of a second after the touch, and the
    // untouched one within the full second.
    for (const Case& c : {Case{"untouched", -1, 1.0}, Case{"touched half way", 0.5, 0.5 + 1.0 / 60}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        CameraManager* manager = Build(true);
        // Set after the build but before the first step, as the start reads it in that step.
        manager->startPan = true;
        manager->transform()->SetPosition({40, 5, -10});
        engine::Engine::Step();
        engine::Engine::StepSeconds(0.2);
        // A linear glide from 40 to 10 would already be at 34 after 0.2 seconds, so staying above
        // 38 shows the slow beginning.
        EXPECT_GT(manager->transform()->position().x, 38) << "still over where it started";
        if (c.touchAt > 0) {
            engine::Engine::StepSeconds(c.touchAt - 0.2);
            EXPECT_EQ(completed, 0);
            engine::Input::QueuePointerDown({360, 640});
            engine::Engine::Step();
            EXPECT_NEAR(manager->transform()->position().x, 10, 1e-3) << "at the first pose at once";
            EXPECT_EQ(completed, 1);
            engine::Input::QueuePointerUp({360, 640});
        }
        // Steps only what is left on the world's clock until a tenth of a second past the arrival
        // time, since the two cases have used up different amounts by now.
        engine::Engine::StepSeconds(c.arrivesBy + 0.1 - engine::Time::time());
        ExpectAt(manager, {10, 5, -10}, 30);
        EXPECT_EQ(completed, 1);
        engine::Input::QueuePointerDown({360, 640});
        engine::Engine::StepSeconds(0.5);
        ExpectAt(manager, {10, 5, -10}, 30);
        EXPECT_EQ(completed, 1) << "a touch after the pan ends nothing";
        engine::Input::QueuePointerUp({360, 640});
        engine::Engine::Step();
    }
}

TEST_F(Cameras, EachRequestGlidesToTheNextPoseAndAfterTheLastNothingMoves) {
    CameraManager* manager = Build(true);
    // The start's own glide uses up the first pose, so the request that follows goes to the
    // second.
    engine::Engine::StepSeconds(1.2);
    EventManager::CameraMoveNextPoint.Raise();
    engine::Engine::StepSeconds(1.2);
    ExpectAt(manager, {20, 5, -10}, 60);
    ASSERT_EQ(completed, 2);

    // Both poses are used up, so this request must neither move the camera nor raise a completion.
    EventManager::CameraMoveNextPoint.Raise();
    engine::Engine::StepSeconds(1.2);
    ExpectAt(manager, {20, 5, -10}, 60);
    EXPECT_EQ(completed, 2);
}

TEST_F(Cameras, TwoRequestsDuringOneGlideEachCompleteAndAdvance) {
    // Without a glide at the start, the row still stands at its first pose.
    CameraManager* manager = Build(false);
    engine::Engine::Step();
    EventManager::CameraMoveNextPoint.Raise();
    engine::Engine::StepSeconds(0.3);
    // The first glide has not completed, so the row has not advanced and this request heads for
    // the first pose too. It ends 1.3 seconds after the first request, within the 1.8 stepped in
    // all.
    EventManager::CameraMoveNextPoint.Raise();
    engine::Engine::StepSeconds(1.5);
    EXPECT_EQ(completed, 2);
    EventManager::CameraMoveNextPoint.Raise();
    engine::Engine::StepSeconds(1.2);
    EXPECT_EQ(completed, 2) << "both completions advanced: the row is used up";
    // Two completions moved the row past both poses although the camera only ever went to the
    // first, so it rests at x 10 and never sees x 20.
    ExpectAt(manager, {10, 5, -10}, 30);
}

TEST_F(Cameras, SwitchesChooseWhatMovesAndBothOffRaisesNothing) {
    struct Case {
        bool posMove, rotMove;
        int completions;
        float x, yaw;
    };
    // The camera starts at the origin unturned, so whatever is switched off must still read 0.
    // With both off there is no glide that could complete.
    for (Case c : {Case{true, false, 1, 10, 0}, Case{false, true, 1, 0, 30}, Case{false, false, 0, 0, 0}}) {
        SetUp();
        CameraManager* manager = Build(true, c.posMove, c.rotMove);
        engine::Engine::StepSeconds(1.2);
        EXPECT_EQ(completed, c.completions) << c.posMove << c.rotMove;
        EXPECT_NEAR(manager->transform()->position().x, c.x, 1e-3);
        EXPECT_NEAR(manager->transform()->eulerAngles().y, c.yaw, 1e-2);
        TearDown();
    }
}

TEST_F(Cameras, AGivenPoseCompletesWithoutUsingUpTheRow) {
    CameraManager* manager = Build(false);
    engine::Engine::Step();
    engine::Transform* shop = engine::CreateObject("Shop")->transform();
    shop->SetPosition({-4, 2, 3});
    shop->SetEulerAngles({0, 90, 0});
    manager->shopPoint = shop;

    EventManager::CameraMoveManuelPos.Raise(shop);
    engine::Engine::StepSeconds(1.2);
    ExpectAt(manager, {-4, 2, 3}, 90);
    EXPECT_EQ(completed, 1);

    // The row must still offer its first pose, which shows that the trip to the shop raised a
    // completion without advancing it.
    EventManager::CameraMoveNextPoint.Raise();
    engine::Engine::StepSeconds(1.2);
    ExpectAt(manager, {10, 5, -10}, 30);
    EXPECT_EQ(completed, 2);
}

// A pose that moves once the camera is there (its tower grew) takes the camera with it, without another
// completion; a pose left behind no longer pulls.
TEST_F(Cameras, AtRestTheCameraKeepsToItsPoseAsThePoseMoves) {
    CameraManager* manager = Build(true);
    engine::Engine::StepSeconds(1.2);
    ASSERT_EQ(completed, 1);
    manager->points[0]->SetPosition({10, 8, -14});
    // The camera closes in on a moved pose over the follow time instead of jumping, so the check
    // waits slightly longer than that.
    engine::Engine::StepSeconds(CameraManager::kFollowSeconds + 0.1);
    ExpectAt(manager, {10, 8, -14}, 30);
    EXPECT_EQ(completed, 1);

    EventManager::CameraMoveNextPoint.Raise();
    engine::Engine::StepSeconds(1.2);
    // The camera now rests at the second pose, so moving the first must have no effect.
    manager->points[0]->SetPosition({0, 0, 0});
    engine::Engine::StepSeconds(1);
    ExpectAt(manager, {20, 5, -10}, 60);
    EXPECT_EQ(completed, 2);
}

// The glide's completion belongs to the manager: once it is gone the glide ends without calling it.
TEST_F(Cameras, AManagerDestroyedDuringItsGlideIsNeverCalledBack) {
    CameraManager* manager = Build(true);
    // Taken now because the manager is about to go, while its object and transform stay.
    engine::Transform* eye = manager->transform();
    engine::Engine::StepSeconds(0.5);
    engine::Destroy(manager);
    // Ninety frames are about 1.5 seconds, well past the half second the glide has left.
    engine::Engine::StepFrames(90);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(eye->gameObject()->GetComponent<CameraManager>(), nullptr);
    EXPECT_NEAR(eye->position().x, 10, 1e-3) << "the camera itself still arrives";
}

} // namespace
