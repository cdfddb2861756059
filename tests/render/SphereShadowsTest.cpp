// Which casters a floor is handed to shade it: those whose shadow along the key light can reach it.
#include <gtest/gtest.h>

#include "platform/engine/Mat4.h"
#include "platform/render/SphereShadows.h"

namespace {

using engine::Mat4;
using engine::Primitive;
using engine::Quat;
using engine::Vec3;
using render::SphereShadows;

// From the upper left, a little from the front, as the scene's key light.
const Vec3 kLight = Vec3{0.45f, -0.85f, 0.28f}.Normalized();
constexpr float kMin[3] = {-0.5f, -0.5f, -0.5f}, kMax[3] = {0.5f, 0.5f, 0.5f};

Mat4 Box(Vec3 centre, Vec3 size) {
    return Mat4::Compose(centre, Quat::Identity(), size);
}

int Shading(SphereShadows& shadows, Vec3 centre, Vec3 size, float (&out)[SphereShadows::kMaxPerPart * 4]) {
    return shadows.For(Box(centre, size), kMin, kMax, out);
}

TEST(SphereShadows, ABallShadesOnlyTheFloorItsShadowFallsOn) {
    SphereShadows shadows(kLight);
    // A ball of radius 0.5, its centre 1.5 over the floor's top (y = 0): its shadow's centre lies
    // 1.5 / 0.85 along the light, about 0.8 to the right and 0.5 to the back.
    shadows.AddCaster(Primitive::Sphere, Box({0, 1.5f, 0}, Vec3::One()));
    struct Case {
        const char* where;
        Vec3 centre;
        bool shaded;
    };
    const Case cases[] = {
        {"under the shadow, right and back of the ball", {0.8f, -0.2f, 0.5f}, true},
        {"under the ball, in the shadow's edge", {0.3f, -0.2f, 0.2f}, true},
        {"to the left, on the light's side", {-1.2f, -0.2f, -0.4f}, false},
        {"far to the right", {4, -0.2f, 0}, false},
        {"a floor in the light's beam but nearer the light", {-0.9f, 3.2f, -0.56f}, false},
    };
    for (const Case& c : cases) {
        float out[SphereShadows::kMaxPerPart * 4];
        int count = Shading(shadows, c.centre, {0.4f, 0.4f, 0.4f}, out);
        EXPECT_EQ(count, c.shaded ? 1 : 0) << c.where;
        if (count == 1) {
            EXPECT_FLOAT_EQ(out[1], 1.5f) << c.where;
            EXPECT_FLOAT_EQ(out[3], 0.5f) << c.where;
        }
    }
}

TEST(SphereShadows, AFlatPlateShadesAsMuchAsABallAndAThinRodLittle) {
    SphereShadows shadows(kLight);
    shadows.AddCaster(Primitive::Sphere, Box({0, 1, 0}, Vec3::One()));
    shadows.AddCaster(Primitive::Cube, Box({3, 1, 0}, {1, 0.05f, 1}));
    shadows.AddCaster(Primitive::Cylinder, Box({-3, 1, 0}, {0.1f, 1, 0.1f}));
    float out[SphereShadows::kMaxPerPart * 4];
    ASSERT_EQ(Shading(shadows, {0, -0.2f, 0}, {10, 0.4f, 4}, out), 3);
    // The largest first: the plate, the ball, the rod.
    EXPECT_FLOAT_EQ(out[0], 3);
    EXPECT_FLOAT_EQ(out[4], 0);
    EXPECT_FLOAT_EQ(out[8], -3);
    EXPECT_GT(out[3], 0.4f);
    EXPECT_FLOAT_EQ(out[7], 0.5f);
    EXPECT_LT(out[11], 0.2f);
}

// A crowded floor: the largest casters are kept, none past the cap is handed on.
TEST(SphereShadows, ACrowdedFloorGetsItsLargestCastersUpToTheCap) {
    SphereShadows shadows(kLight);
    const int many = SphereShadows::kMaxPerPart + 8;
    for (int i = 0; i < many; ++i) {
        float size = 0.2f + 0.02f * float((i * 7) % many); // every size once, out of order
        shadows.AddCaster(Primitive::Sphere, Box({-4 + 0.4f * float(i), 1, 0}, Vec3::One() * size));
    }
    float out[SphereShadows::kMaxPerPart * 4];
    ASSERT_EQ(Shading(shadows, {0, -0.2f, 0}, {12, 0.4f, 4}, out), SphereShadows::kMaxPerPart);
    const float smallestKept = 0.5f * (0.2f + 0.02f * float(many - SphereShadows::kMaxPerPart));
    for (int i = 0; i < SphereShadows::kMaxPerPart; ++i) {
        EXPECT_GE(out[i * 4 + 3], smallestKept - 1e-5f) << "sphere " << i;
        if (i > 0) {
            EXPECT_LE(out[i * 4 + 3], out[i * 4 - 1]) << "sphere " << i;
        }
    }
}

} // namespace
