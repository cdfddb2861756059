// The hero's drawn answer to a drag: on between the frame's motions and the drawing, off again exactly,
// and what it shows while held, let go far from every slot and seated.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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

// In a fight both bodies are drawn half way to touching; a foe too far off, on another floor or fallen (its
// body gone from it) is let go; a jab shoves out and back; the figure itself never moves.
TEST_F(HeroFeel, AFighterMeetsItsFoeHalfWayAndShovesAtEachBlow) {
    struct Case {
        const char* name;
        engine::Vec3 foeAt; // the hero stands at (2, 1, 0)
        bool fallen;
        float shift;
    };
    const float reach = 0.8f;
    for (const Case& c :
         {Case{"a foe to the right", {4, 1, 0}, false, 0.6f},
          Case{"a foe to the left", {0.4f, 1, 0}, false, -0.4f},
          Case{"already touching", {2.7f, 1, 0}, false, 0}, Case{"flown off", {5.5f, 1, 0}, false, 0},
          Case{"on another floor", {4, 2, 0}, false, 0}, Case{"fallen", {4, 1, 0}, true, 0}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        feel = CharacterFeel{};
        Figure f = Make();
        engine::Transform* foe = engine::CreateObject("Enemy")->transform();
        foe->SetPosition(c.foeAt);
        engine::Transform* foeBody = engine::CreateObject("Mesh", c.fallen ? nullptr : foe)->transform();
        const engine::Vec3 rest = f.body->position();
        feel.Engage(foe, foeBody, reach);
        for (int i = 0; i < 60; ++i)
            Frame(f, {2, 1, 0});
        EXPECT_NEAR(feel.DrawnShiftX(), c.shift, 1e-3f);
        EXPECT_NEAR(f.body->position().x, rest.x + c.shift, 1e-3f) << "the body is drawn there";
        EXPECT_EQ(f.anchor->position().x, 2) << "the figure stays where the fight put it";

        feel.Jab();
        float widest = 0;
        for (int i = 0; i < 30; ++i) {
            Frame(f, {2, 1, 0});
            widest = std::max(widest, std::fabs(feel.DrawnShiftX() - c.shift));
        }
        EXPECT_NEAR(feel.DrawnShiftX(), c.shift, 1e-3f) << "back after the jab";
        bool facing = !c.fallen && std::fabs(c.foeAt.y - 1) < 0.3f;
        EXPECT_EQ(widest > CharacterFeel::kJab * 0.9f, facing) << "a shove only at a foe in the fight";

        feel.Engage(nullptr, nullptr, 0);
        for (int i = 0; i < 60; ++i)
            Frame(f, {2, 1, 0});
        feel.TakeOff();
        EXPECT_NEAR(f.body->position().x, rest.x, 1e-5f) << "out of the fight, back in place";
    }
}

} // namespace
