// The hero's drawn answer to a drag: on between the frame's motions and the drawing, off again exactly,
// and what it shows while held, let go far from every slot and seated.
#include <gtest/gtest.h>

#include "battle/CharacterFeel.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "tests/support/TestWorld.h"

namespace {

constexpr float kFrame = 1.0f / 60;

struct Figure {
    engine::Transform* anchor;
    engine::Transform* body;
    engine::Transform* label;
};

class HeroFeel : public ::testing::Test {
  protected:
    testsupport::TestWorld world_;
    CharacterFeel feel;

    static Figure Make() {
        engine::Transform* anchor = engine::CreateObject("Hero")->transform();
        anchor->SetPosition({2, 1, 0});
        engine::Transform* body = engine::CreateObject("Mesh", anchor)->transform();
        body->SetLocalEulerAngles({0, 180, 0});
        body->SetLocalPosition({0.01f, 0.02f, 0.03f});
        engine::Transform* label = engine::CreateObject("Canvas", anchor)->transform();
        label->SetLocalPosition({0, 1.1f, 0});
        return {anchor, body, label};
    }

    // One frame: the pose off, the game's motions, the pose on.
    void Frame(const Figure& f, engine::Vec3 anchorAt) {
        feel.TakeOff();
        f.anchor->SetPosition(anchorAt);
        feel.PutOn(f.body, f.label, f.anchor, kFrame);
    }
};

TEST_F(HeroFeel, ThePoseComesOffExactlyAndLeavesAMoveMadeMeanwhile) {
    Figure f = Make();
    const engine::Vec3 position = f.body->localPosition();
    const engine::Quat rotation = f.body->localRotation();
    feel.Hold(true);
    for (float x = 2; x < 3; x += 0.1f)
        Frame(f, {x, 1, 0});
    EXPECT_GT(f.body->localPosition().y, position.y + 0.05f) << "lifted while held";
    EXPECT_GT(f.body->up().x, 0.05f) << "tilted towards the motion";
    feel.TakeOff();
    EXPECT_EQ(f.body->localPosition().x, position.x);
    EXPECT_EQ(f.body->localPosition().y, position.y);
    EXPECT_EQ(f.body->localPosition().z, position.z);
    EXPECT_EQ(f.body->localRotation().y, rotation.y);
    EXPECT_EQ(f.body->localRotation().w, rotation.w);

    // A fight turns the body while the pose is on: the turn stays, the pose is dropped.
    feel.PutOn(f.body, f.label, f.anchor, kFrame);
    f.body->SetLocalEulerAngles({0, 90, 0});
    engine::Quat turned = f.body->localRotation();
    feel.TakeOff();
    EXPECT_EQ(f.body->localRotation().y, turned.y);
    EXPECT_EQ(f.body->localRotation().w, turned.w);
}

TEST_F(HeroFeel, HeldLetGoAndSeated) {
    Figure f = Make();
    feel.Hold(true);
    for (float x = 2; x < 3; x += 0.1f)
        Frame(f, {x, 1, 0});
    EXPECT_EQ(feel.Shown(), "lifted");

    // Let go in the sky at (3, 4): the game puts the hero back on its slot at (2, 1) at once; the body
    // and its number start from where it was let go and spring back.
    feel.Hold(false);
    feel.Refused({3, 4, -0.8f});
    const float rest = 2.1f; // the number over the slot
    Frame(f, {2, 1, 0});
    EXPECT_EQ(feel.Shown(), "springing back");
    EXPECT_GT(f.body->position().y, 3.5f) << "near where it was let go";
    EXPECT_GT(f.label->position().y, rest + 2.5f) << "its number with it";
    for (int i = 0; i < 30; ++i)
        Frame(f, {2, 1, 0});
    feel.TakeOff();
    EXPECT_EQ(feel.Shown(), "");
    EXPECT_NEAR(f.label->position().y, rest, 1e-5f) << "back over its slot";

    // Seated: a short squash, then nothing.
    feel.Landed();
    Frame(f, {2, 1, 0});
    Frame(f, {2, 1, 0});
    Frame(f, {2, 1, 0});
    EXPECT_EQ(feel.Shown(), "landing");
    EXPECT_LT(f.body->localScale().y, 1.0f);
    EXPECT_GT(f.body->localScale().x, 1.0f);
    for (int i = 0; i < 30; ++i)
        Frame(f, {2, 1, 0});
    EXPECT_EQ(feel.Shown(), "");
    EXPECT_EQ(f.body->localScale().y, 1.0f) << "at rest nothing is put on";
}

} // namespace
