/*
 * Checks how a camera turns pixels into world rays and points and back, and which camera counts as
 * the main one. The expected numbers rest on a view 720 pixels wide and 1280 high, with its centre
 * at (360, 640). The fixture supplies one untagged camera in a skewed pose; tests that need
 * simpler numbers reset that pose first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Engine;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

// Shares its name with the engine's class, so the tests write engine::Camera in full wherever they
// mean the component.
class Camera : public ::testing::Test {
  protected:
    testsupport::TestWorld world_;
    void SetUp() override {
        engine::GameObject* object = engine::CreateObject("camera");
        object->transform()->SetPosition({1, 2, -3});
        // A turn about all three axes keeps a swapped axis or a wrong sign from cancelling out.
        object->transform()->SetRotation(Quat::Euler(20, 30, 5));
        cam = object->AddComponent<engine::Camera>();
    }

    engine::Camera* cam = nullptr;
};

void ExpectNear(Vec3 a, Vec3 b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(Camera, CentreRayGoesAlongForwardFromTheNearPlane) {
    engine::Ray ray = cam->ScreenPointToRay({360, 640});
    Vec3 forward = cam->transform()->forward();
    ExpectNear(ray.direction, forward, 1e-6f);
    ExpectNear(ray.origin, cam->transform()->position() + forward * cam->nearClip, 1e-5f);
}

TEST_F(Camera, ScreenPointsRoundTrip) {
    const Vec2 pixels[] = {{360, 640}, {0, 0}, {720, 1280}, {0, 1280}, {123.5f, 987.25f}, {700, 20}};
    for (Vec2 p : pixels) {
        engine::Ray ray = cam->ScreenPointToRay(p);
        // The 10 units run along the ray from its origin, so for pixels off the centre the depth
        // differs from pixel to pixel. That depth comes back in screen.z, and ScreenToWorldPoint
        // needs it to find the same point again.
        Vec3 world = ray.origin + ray.direction * 10;
        Vec3 screen = cam->WorldToScreenPoint(world);
        EXPECT_NEAR(screen.x, p.x, 1e-3f) << p.x << ", " << p.y;
        EXPECT_NEAR(screen.y, p.y, 1e-3f) << p.x << ", " << p.y;
        ExpectNear(cam->ScreenToWorldPoint(screen), world, 1e-4f);
    }
}

TEST_F(Camera, PixelsGrowRightAndDownAcrossTheVerticalFieldOfView) {
    engine::Transform* t = cam->transform();
    t->SetPosition({});
    t->SetRotation(Quat::Identity());
    // Half of a 60 degree vertical field of view. At depth 10 the top edge lies about 5.77 units
    // up, and the right edge 5.77 * 720 / 1280, about 3.25 units across.
    const float tanHalf = std::tan(30 * engine::kDeg2Rad);
    const float depth = 10;

    // The top edge of the view at depth 10, and the right edge.
    Vec3 top = cam->WorldToScreenPoint({0, depth * tanHalf, depth});
    ExpectNear(top, {360, 0, depth}, 1e-3f);
    Vec3 right = cam->WorldToScreenPoint({depth * tanHalf * 720.0f / 1280.0f, 0, depth});
    ExpectNear(right, {720, 640, depth}, 1e-3f);
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -depth}).z, 0) << "behind the camera";
}

TEST_F(Camera, MainPrefersAnActiveTaggedCamera) {
    engine::GameObject* tagged = engine::CreateObject("main");
    tagged->tag = "MainCamera";
    auto* main = tagged->AddComponent<engine::Camera>();
    // cam was created first and is enabled too, so the tag decides here, not the order of
    // creation.
    EXPECT_EQ(engine::Camera::Main(), main);

    main->SetEnabled(false);
    EXPECT_EQ(engine::Camera::Main(), cam);
    // Enabled again so that the next check depends on the inactive object alone.
    main->SetEnabled(true);
    tagged->SetActive(false);
    EXPECT_EQ(engine::Camera::Main(), cam);
    cam->gameObject()->SetActive(false);
    EXPECT_EQ(engine::Camera::Main(), nullptr);
}

} // namespace
