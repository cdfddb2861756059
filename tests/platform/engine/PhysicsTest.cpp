/*
 * Checks ray casts, body motion and pointer presses in a small world built anew for each test.
 * Boxes from MakeBox stand mostly along the +z axis, so one shared ray from the origin meets them
 * in order of z and the expected distances can be worked out by hand. Bodies are advanced by
 * explicit physics steps of 0.02 s. A press goes through the camera: the pointer position becomes
 * a ray, and the enabled components on the nearest box it meets get OnPressed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/BoxCollider.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Systems.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::BoxCollider;
using engine::Engine;
using engine::ForceMode;
using engine::Quat;
using engine::Ray;
using engine::Rigidbody;
using engine::Vec3;
namespace phys = engine::Physics;

class Physics : public ::testing::Test {
  protected:
    testsupport::TestWorld world_;

    // Returns the collider, through which tests reach the object. The box keeps its default size,
    // one unit deep around its position: at z = 5 its front face is at z = 4.5.
    BoxCollider* MakeBox(Vec3 position, int layer = 0) {
        engine::GameObject* object = engine::CreateObject("box");
        object->layer = layer;
        object->transform()->SetPosition(position);
        return object->AddComponent<BoxCollider>();
    }
};

const Ray kAlongZ{{0, 0, 0}, {0, 0, 1}};

TEST_F(Physics, RaycastHitsTheNearestBoxWithinReach) {
    BoxCollider* far = MakeBox({0, 0, 10});
    BoxCollider* near = MakeBox({0, 0, 5});

    auto hit = phys::Raycast(kAlongZ);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, near);
    EXPECT_FLOAT_EQ(hit->distance, 4.5f);
    EXPECT_EQ(hit->point, (Vec3{0, 0, 4.5f}));
    EXPECT_EQ(hit->normal, (Vec3{0, 0, -1}));
    EXPECT_EQ(hit->transform(), near->transform());

    auto all = phys::RaycastAll(kAlongZ, 100, phys::kAllLayers);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].collider, far);

    // The reach is inclusive: the face at 4.5 is missed with 4.4 and hit with exactly 4.5.
    EXPECT_FALSE(phys::Raycast(kAlongZ, 4.4f));
    EXPECT_TRUE(phys::Raycast(kAlongZ, 4.5f));
    // A ray that starts inside a box passes out of it unseen.
    auto fromInside = phys::Raycast({{0, 0, 5}, {0, 0, 1}});
    ASSERT_TRUE(fromInside);
    EXPECT_EQ(fromInside->collider, far);
    // A kept hit reads as none once its collider is gone.
    engine::DestroyImmediate(near->gameObject());
    EXPECT_EQ(hit->collider, nullptr);
    EXPECT_EQ(hit->transform(), nullptr);
}

TEST_F(Physics, LayerMaskFilters) {
    BoxCollider* eight = MakeBox({0, 0, 3}, 8);
    BoxCollider* ignored = MakeBox({0, 0, 4}, phys::kIgnoreRaycastLayer);
    BoxCollider* plain = MakeBox({0, 0, 6}, 0);

    EXPECT_EQ(phys::Raycast(kAlongZ, phys::kInfinity, phys::LayerMask(0))->collider, plain);
    // An explicit mask may name Ignore Raycast; only the default leaves it out.
    EXPECT_EQ(phys::Raycast(kAlongZ, phys::kInfinity, ~phys::LayerMask(8))->collider, ignored);
    auto byDefault = phys::RaycastAll(kAlongZ);
    ASSERT_EQ(byDefault.size(), 2u);
    EXPECT_EQ(byDefault[0].collider, eight);
    EXPECT_EQ(byDefault[1].collider, plain);
    EXPECT_FALSE(phys::Raycast(kAlongZ, phys::kInfinity, phys::LayerMask(9)));
}

TEST_F(Physics, InactiveObjectsAndDisabledCollidersAreIgnored) {
    BoxCollider* inactive = MakeBox({0, 0, 2});
    BoxCollider* underInactiveParent = MakeBox({0, 0, 3});
    BoxCollider* disabled = MakeBox({0, 0, 4});
    BoxCollider* live = MakeBox({0, 0, 5});
    engine::GameObject* parent = engine::CreateObject("parent");
    // This box keeps its own active flag and only its parent is switched off, so the cast has to
    // respect the whole parent chain. The three boxes to be skipped all stand nearer than the live
    // one, so failing to skip one changes the result.
    underInactiveParent->transform()->SetParent(parent->transform());
    parent->SetActive(false);
    inactive->gameObject()->SetActive(false);
    disabled->SetEnabled(false);

    EXPECT_EQ(phys::Raycast(kAlongZ)->collider, live);
}

TEST_F(Physics, RotatedScaledBoxIsHitWhereItsCornerReaches) {
    BoxCollider* box = MakeBox({0, 0, 0});
    box->transform()->SetRotation(Quat::Euler(0, 45, 0));
    // Size times scale gives 0.5 * 2 = 1 in x and z. In y, a centre of 1 and a height of 1 span
    // 0.5 to 1.5.
    box->center = {0, 1, 0};
    box->size = {0.5f, 1, 0.5f};
    box->transform()->SetLocalScale({2, 1, 2}); // a unit square in x-z, rotated into a diamond
    const float halfDiagonal = std::sqrt(2.0f) / 2;

    // Past the edge of the unrotated square (0.5) but inside the diamond (|x| + |z| <= 0.707).
    auto hit = phys::Raycast({{-5, 1, 0.6f}, {1, 0, 0}});
    ASSERT_TRUE(hit);
    // At z = 0.6 the diamond begins at x = -(0.7071 - 0.6) = -0.1071, so a ray from x = -5 travels
    // about 4.8929.
    EXPECT_NEAR(hit->distance, 5 - (halfDiagonal - 0.6f), 1e-4f);
    EXPECT_NEAR(hit->normal.x, -halfDiagonal, 1e-4f);
    EXPECT_NEAR(hit->normal.z, halfDiagonal, 1e-4f);
    EXPECT_FALSE(phys::Raycast({{-5, 1, 0.75f}, {1, 0, 0}}));
    EXPECT_FALSE(phys::Raycast({{-5, 0.4f, 0}, {1, 0, 0}})) << "the centre lifts the box above y = 0.5";
}

TEST_F(Physics, BodyFallsWithGravityAndRestsOnTheGround) {
    engine::World::Current().physics().groundY = -5;
    engine::GameObject* object = engine::CreateObject("body");
    auto* body = object->AddComponent<Rigidbody>();
    auto* pinned = engine::CreateObject("pinned")->AddComponent<Rigidbody>();
    pinned->isKinematic = true;
    // A kinematic body ignores both this impulse and gravity, so it must still be at the origin at
    // the end.
    pinned->AddForce({0, 100, 0}, ForceMode::Impulse);

    for (int i = 0; i < 25; ++i)
        engine::systems::StepPhysics(0.02f);
    // Semi-implicit Euler: after n steps y = -g dt^2 n (n + 1) / 2.
    EXPECT_NEAR(object->transform()->position().y, -9.81f * 0.0004f * 25 * 26 / 2, 1e-4f);

    // Free fall would cross y = -5 at step 50, where 9.81 * 0.0004 * 50 * 51 / 2 is about 5.003.
    // The steps after that must hold the body exactly on groundY, with no downward speed building
    // up.
    for (int i = 0; i < 200; ++i)
        engine::systems::StepPhysics(0.02f);
    EXPECT_EQ(object->transform()->position().y, -5);
    EXPECT_GE(body->velocity.y, 0);
    EXPECT_LT(body->velocity.y, 1e-6f);
    EXPECT_EQ(pinned->transform()->position(), Vec3{});
}

TEST_F(Physics, ImpulseScalesByMassAndRagdollPartsRideWithTheirRoot) {
    engine::GameObject* hips = engine::CreateObject("hips");
    auto* root = hips->AddComponent<Rigidbody>();
    root->mass = 2;
    root->useGravity = false;
    engine::GameObject* spine = engine::CreateObject("spine", hips->transform());
    spine->transform()->SetLocalPosition({0, 1, 0});
    auto* part = spine->AddComponent<Rigidbody>();

    root->AddForce({4, 0, 0}, ForceMode::Impulse);
    EXPECT_EQ(root->velocity, (Vec3{2, 0, 0}));
    part->AddForce({0, 0, 6}, ForceMode::Impulse); // handed to the root at the next step, halved by mass
    for (int i = 0; i < 10; ++i)
        engine::systems::StepPhysics(0.02f);

    EXPECT_EQ(spine->transform()->localPosition(), (Vec3{0, 1, 0}));
    EXPECT_NEAR(root->velocity.z, 3, 1e-5f);
    // Ten steps at speed 2 give x = 0.4. The part's impulse takes effect too late to move the root
    // in the first step, so z gains only nine steps at speed 3: 3 * 0.18 = 0.54.
    EXPECT_NEAR(hips->transform()->position().x, 2 * 0.2f, 1e-5f);
    EXPECT_NEAR(hips->transform()->position().z, 3 * 0.18f, 1e-5f);
}

struct PressRecorder : engine::Component {
    int presses = 0;
    bool destroyOwner = false;
    void OnPressed() override {
        ++presses;
        // DestroyImmediate takes this component away with its object, so the count is raised first
        // and nothing may touch a member after this call.
        if (destroyOwner) engine::DestroyImmediate(gameObject());
    }
};

TEST_F(Physics, PressReachesEnabledComponentsOfTheObjectUnderThePointer) {
    engine::GameObject* eye = engine::CreateObject("camera");
    eye->tag = "MainCamera";
    eye->AddComponent<engine::Camera>();
    BoxCollider* box = MakeBox({0, 0, 10});
    auto* first = box->gameObject()->AddComponent<PressRecorder>();
    auto* off = box->gameObject()->AddComponent<PressRecorder>();
    off->SetEnabled(false);
    MakeBox({0, 0, 20})->gameObject()->AddComponent<PressRecorder>(); // behind: never pressed

    // A queued press is handled by the next Engine::Step, while DispatchPress below casts its ray
    // at once.
    engine::Input::QueuePointerDown({360, 640});
    Engine::Step();
    EXPECT_EQ(first->presses, 1);
    EXPECT_EQ(off->presses, 0);
    engine::systems::DispatchPress({0, 0}); // the corner ray misses every box
    EXPECT_EQ(first->presses, 1);

    // A hook that takes its object away ends the press there, without touching the rest.
    first->destroyOwner = true;
    auto* after = box->gameObject()->AddComponent<PressRecorder>();
    engine::systems::DispatchPress({360, 640});
    (void)after; // destroyed along with its object; reaching it would be a use after free
    // Only the recorder on the box at z = 20 is left; the three on the nearer box went with it.
    EXPECT_EQ(engine::FindObjectsOfType<PressRecorder>().size(), 1u);
}

TEST_F(Physics, PressWithoutCameraDoesNothing) {
    auto* recorder = MakeBox({0, 0, 10})->gameObject()->AddComponent<PressRecorder>();
    engine::systems::DispatchPress({360, 640});
    EXPECT_EQ(recorder->presses, 0);
}

} // namespace
