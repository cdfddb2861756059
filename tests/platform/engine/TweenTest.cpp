/*
 * Drives tweens by stepping the engine with fixed frame times, then compares where transforms,
 * numbers and callback counts have ended up. The tests create a tween, chain settings and
 * callbacks onto its handle, and step the frames that advance it. They pin the order within a
 * frame (value, update, complete), the effect of destroying a target or a callback owner, and the
 * start, rounding and end of the motion. Compile-time checks at the end hold callbacks and value
 * tweens to an owner.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Tween.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Ease;
using engine::Engine;
using engine::Quat;
using engine::RotateMode;
using engine::TweenHandle;
using engine::Vec3;
using Tweens = engine::Tween;

// The fixture takes the name Tween, so the engine's class of that name is reached through the
// alias Tweens.
class Tween : public ::testing::Test {
  protected:
    testsupport::TestWorld world_;

    engine::Transform* MakeTransform(Vec3 position = {}) {
        engine::GameObject* object = engine::CreateObject("target");
        object->transform()->SetPosition(position);
        return object->transform();
    }
};

// Same orientation, whichever sign the quaternion carries.
void ExpectSameRotation(Quat a, Quat b) {
    // For unit quaternions the dot product is the cosine of half the angle between them, so this
    // tolerance allows about half a degree.
    EXPECT_NEAR(std::fabs(Quat::Dot(a, b)), 1.0f, 1e-5f);
}

TEST(TweenEase, MidpointsAndEnds) {
    struct Case {
        Ease ease;
        float half;
    };
    // The values are the curves worked out at one half: InExpo is 2 to the power of -5, or
    // 0.03125, and OutBounce is 7.5625 * (0.5 - 1.5 / 2.75)^2 + 0.75, or 0.765625. OutBack is
    // above 1 here because it overshoots before it settles.
    const Case cases[] = {
        {Ease::Linear, 0.5f},         {Ease::InQuad, 0.25f},
        {Ease::OutQuad, 0.75f},       {Ease::InOutQuad, 0.5f},
        {Ease::InCubic, 0.125f},      {Ease::OutCubic, 0.875f},
        {Ease::InQuart, 0.0625f},     {Ease::OutQuart, 0.9375f},
        {Ease::InOutSine, 0.5f},      {Ease::InSine, 1 - std::cos(engine::kPi / 4)},
        {Ease::OutBounce, 0.765625f}, {Ease::InExpo, 0.03125f},
        {Ease::OutBack, 1.0876975f},  {Ease::InOutBack, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(engine::Evaluate(c.ease, 0.5f), c.half, 1e-5f) << "ease " << static_cast<int>(c.ease);

    // Walks the enum by number, so it relies on InOutExpo being the last ease and on the numbers
    // having no gaps.
    for (int e = 0; e <= static_cast<int>(Ease::InOutExpo); ++e) {
        auto ease = static_cast<Ease>(e);
        EXPECT_NEAR(engine::Evaluate(ease, 0), 0, 1e-5f) << "ease " << e;
        EXPECT_NEAR(engine::Evaluate(ease, 1), 1, 1e-5f) << "ease " << e;
        EXPECT_EQ(engine::Evaluate(ease, 2), engine::Evaluate(ease, 1)) << "ease " << e << " is clamped";
    }
}

// The 40 frames last about 0.67 s, longer than the longest tween of 0.6 s, so the checks see
// finished tweens. Most goals are fractions a float cannot hold exactly, and the last float is
// compared without tolerance, so an end value merely computed close to the goal could fail.
TEST_F(Tween, EndValuesAreExactThenUpdateThenComplete) {
    engine::Transform* mover = MakeTransform({0.1f, 0.2f, 0.3f});
    engine::Transform* axis = MakeTransform({0.7f, 0.2f, 0.3f});
    engine::Transform* grower = MakeTransform();
    engine::Transform* turner = MakeTransform();
    engine::Transform* counter = MakeTransform();
    int lastInt = 0;
    float lastFloat = 0;
    std::vector<std::string> order;

    const Vec3 goal{1.3f, -2.7f, 0.9f};
    Tweens::Move(mover, goal, 0.5f)
        .OnUpdate(*mover, [&] { order.push_back("update"); })
        .OnComplete(*mover, [&] {
            order.push_back("complete");
            EXPECT_EQ(mover->position(), goal);
        });
    Tweens::MoveX(axis, -3.3f, 0.4f).SetEase(Ease::OutBack);
    Tweens::Scale(grower, {0.3f, 1.7f, 2.1f}, 0.3f).SetEase(Ease::InOutElastic);
    Tweens::LocalRotate(turner, {10, 200, 30}, 0.3f, RotateMode::Shortest);
    Tweens::Int(*counter, 7, 1234567, 0.6f, [&](int v) { lastInt = v; }).SetEase(Ease::InBounce);
    Tweens::Float(*counter, 0.1f, 0.7f, 0.6f, [&](float v) { lastFloat = v; }).SetEase(Ease::InOutSine);

    Engine::StepFrames(40);

    EXPECT_EQ(mover->position(), goal);
    EXPECT_EQ(axis->position(), (Vec3{-3.3f, 0.2f, 0.3f}));
    EXPECT_EQ(grower->localScale(), (Vec3{0.3f, 1.7f, 2.1f}));
    EXPECT_EQ(turner->localRotation(), Quat::Euler(10, 200, 30).Normalized());
    EXPECT_EQ(lastInt, 1234567);
    EXPECT_EQ(lastFloat, 0.7f);
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[order.size() - 2], "update");
    EXPECT_EQ(order.back(), "complete");
    EXPECT_EQ(std::count(order.begin(), order.end(), "complete"), 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// The fifth step comes after the 4 s are over and must add no value. From 10 to 11 the values are
// 10.25, 10.5, 10.75 and 11; the callback gets 10 twice and 11 twice, so it runs in a frame even
// when the rounded number has not changed.
TEST_F(Tween, IntRoundsToNearestTiesToEven) {
    struct Case {
        int from, to;
        std::vector<int> perSecond; // a 4 s linear tween stepped one second at a time
    };
    const Case cases[] = {
        {0, 6, {2, 3, 4, 6}},       // 1.5 -> 2, 4.5 -> 4
        {0, 2, {0, 1, 2, 2}},       // 0.5 -> 0, 1.5 -> 2
        {0, -6, {-2, -3, -4, -6}},  // -1.5 -> -2, -4.5 -> -4
        {10, 11, {10, 10, 11, 11}}, // 10.5 -> 10, 10.75 -> 11
    };
    engine::Transform* counter = MakeTransform();
    for (const Case& c : cases) {
        std::vector<int> seen;
        Tweens::Int(*counter, c.from, c.to, 4, [&](int v) { seen.push_back(v); }).SetEase(Ease::Linear);
        Engine::StepFrames(5, 1.0f);
        EXPECT_EQ(seen, c.perSecond) << c.from << " -> " << c.to;
    }
}

TEST_F(Tween, DestroyedTargetEndsQuietly) {
    engine::Transform* target = MakeTransform();
    int updates = 0;
    bool completed = false;
    Tweens::Move(target, {5, 0, 0}, 1).OnUpdate(*target, [&] { ++updates; }).OnComplete(*target, [&] {
        completed = true;
    });
    Tweens::Int(*target->gameObject(), 0, 10, 1, [&](int) { ++updates; }).OnComplete(*target, [&] {
        completed = true;
    });
    Engine::StepFrames(3);
    // Two tweens, one update each in three frames.
    EXPECT_EQ(updates, 6);

    engine::Destroy(target->gameObject());
    // Two seconds, twice the length of the tweens, so a completion still pending would show.
    Engine::StepFrames(120);
    EXPECT_EQ(updates, 6 + 2); // the frame of the destroy still advanced them, before its destruction phase
    EXPECT_FALSE(completed);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// A callback belongs to its owner, not to what the tween moves: the owner gone, the tween runs on alone.
TEST_F(Tween, CallbacksOfADestroyedOwnerAreDropped) {
    engine::Transform* target = MakeTransform();
    engine::Transform* owner = MakeTransform();
    int updates = 0;
    bool completed = false;
    Tweens::MoveX(target, 4, 1)
        .SetEase(Ease::Linear)
        .OnUpdate(*owner, [&] { ++updates; })
        .OnComplete(*owner, [&] { completed = true; });
    Engine::StepFrames(3);
    EXPECT_EQ(updates, 3);
    // Takes effect at once, unlike Destroy, so the next frame no longer calls the owner's update.
    engine::DestroyImmediate(owner->gameObject());
    Engine::StepFrames(120);
    EXPECT_EQ(updates, 3);
    EXPECT_FALSE(completed);
    EXPECT_EQ(target->position().x, 4);
}

TEST_F(Tween, TargetDestroyedByItsOwnLastUpdateSkipsCompletion) {
    engine::Transform* target = MakeTransform();
    engine::Transform* owner = MakeTransform();
    bool completed = false;
    // A duration of 0 puts the last update and the completion in the first frame. The callbacks
    // belong to owner, which lives on, so it is the loss of the target between the two that must
    // stop the completion.
    TweenHandle handle = Tweens::Move(target, {1, 0, 0}, 0);
    handle.OnUpdate(*owner, [&] { engine::DestroyImmediate(target->gameObject()); }).OnComplete(*owner, [&] {
        completed = true;
    });
    Engine::Step();
    EXPECT_FALSE(completed);
    EXPECT_FALSE(handle.IsActive());
}

TEST_F(Tween, DelayWaitsAndStartsFromTheValueAtCreation) {
    engine::Transform* target = MakeTransform();
    Tweens::MoveX(target, 2, 1).SetDelay(0.5f).SetEase(Ease::Linear);
    Engine::Step(0.25f);
    EXPECT_EQ(target->position().x, 0);
    target->SetPosition({5, 0, 0}); // moved while waiting: the tween still runs from 0
    Engine::StepFrames(3, 0.25f);   // 0.5 s delay + 0.5 s run
    // Halfway from 0 to 2. A start value read after the delay would give 5 - 3 * 0.5 = 3.5
    // instead.
    EXPECT_FLOAT_EQ(target->position().x, 1);
    Engine::StepFrames(2, 0.25f);
    EXPECT_EQ(target->position().x, 2);
}

TEST_F(Tween, KillStopsOrCompletes) {
    engine::Transform* a = MakeTransform();
    engine::Transform* b = MakeTransform();
    int completions = 0;
    TweenHandle stopped =
        Tweens::MoveX(a, 10, 1).SetEase(Ease::Linear).OnComplete(*a, [&] { ++completions; });
    TweenHandle finished = Tweens::MoveY(b, 10, 1).OnComplete(*b, [&] { ++completions; });
    Engine::Step(0.5f);
    // A plain Kill leaves the first tween at 10 * 0.5 = 5 without completing it; Kill(true) puts
    // the second on its goal and runs the completion before it returns.
    stopped.Kill();
    finished.Kill(true);
    EXPECT_FALSE(stopped.IsActive());
    EXPECT_EQ(b->position().y, 10);
    EXPECT_EQ(completions, 1);
    Engine::StepFrames(3, 0.5f);
    EXPECT_FLOAT_EQ(a->position().x, 5);
    EXPECT_EQ(completions, 1);
    finished.Kill(true); // a dead handle is harmless
    EXPECT_EQ(completions, 1);

    Tweens::MoveX(a, 0, 1);
    Tweens::ScaleUniform(a, 3, 1);
    TweenHandle other = Tweens::MoveX(b, 0, 1);
    // Ends both tweens on this transform, whichever property they change, and leaves the one on
    // the other.
    Tweens::KillAll(a);
    EXPECT_EQ(Tweens::ActiveCount(), 1);
    EXPECT_TRUE(other.IsActive());
}

TEST_F(Tween, CallbacksMayStartAndKillTweens) {
    engine::Transform* t = MakeTransform();
    TweenHandle victim;
    TweenHandle second;
    // Runs first in the phase (made first): kills a tween whose turn comes later and starts a new one.
    Tweens::Float(*t, 0, 1, 0, nullptr).OnComplete(*t, [&] {
        victim.Kill();
        second = Tweens::MoveY(t, 4, 1).SetEase(Ease::Linear);
    });
    victim = Tweens::MoveZ(t, 9, 1);
    Engine::Step(0.5f);
    EXPECT_FALSE(victim.IsActive());
    EXPECT_EQ(t->position().z, 0);
    EXPECT_TRUE(second.IsActive());
    EXPECT_EQ(t->position().y, 0); // made during the tween phase: moves from the next frame on
    Engine::Step(0.5f);
    EXPECT_FLOAT_EQ(t->position().y, 2);
}

// From y 350 to 10 the first turns +20 degrees, so halfway is 360, the same as 0, with x at 20
// between 10 and 30. The second, from 10 to 350, turns -20 degrees and is at 0 halfway. The slerp
// over 90 degrees is at 45.
TEST_F(Tween, RotateFastTurnsEachAxisTheShortWayAndShortestSlerps) {
    engine::Transform* fast = MakeTransform();
    fast->SetLocalEulerAngles({10, 350, 0});
    Tweens::LocalRotate(fast, {30, 10, 0}, 1, RotateMode::Fast).SetEase(Ease::Linear);
    engine::Transform* back = MakeTransform();
    back->SetLocalEulerAngles({0, 10, 0});
    Tweens::LocalRotate(back, {0, 350, 0}, 1).SetEase(Ease::Linear);
    engine::Transform* shortest = MakeTransform();
    Tweens::Rotate(shortest, {0, 90, 0}, 1, RotateMode::Shortest).SetEase(Ease::Linear);
    Engine::Step(0.5f);
    ExpectSameRotation(fast->localRotation(), Quat::Euler(20, 0, 0)); // not the long way through 180
    ExpectSameRotation(back->localRotation(), Quat::Identity());
    ExpectSameRotation(shortest->rotation(), Quat::Euler(0, 45, 0));
}

} // namespace

namespace {

// Sixty frames of 1/60 s are one second: a tween of one second ends on the sixtieth, beside a wait of 1 s.
TEST_F(Tween, OneSecondEndsOnTheSixtiethFrame) {
    engine::Transform* target = MakeTransform();
    int frames = 0;
    bool completed = false;
    Tweens::MoveX(target, 1, 1).OnComplete(*target, [&] { completed = true; });
    // The limit of 100 makes a tween that does not complete fail the count instead of looping
    // without end. 1/60 has no exact float form, so sixty steps need not add up to exactly 1 s,
    // yet the end must not slip to a neighbouring frame.
    while (!completed && frames < 100) {
        Engine::Step();
        ++frames;
    }
    EXPECT_EQ(frames, 60);
}

// No tween callback or value tween can be made without an owner: the forms that took none are gone, and
// these stop the build if one comes back.
template <class Owner>
concept CompletesWith = requires(TweenHandle handle, Owner owner) {
    // A call that does not compile makes the concept false instead of breaking the build, so
    // refused forms can be tested.
    handle.OnComplete(owner, [] {});
};
template <class Owner>
concept UpdatesWith = requires(TweenHandle handle, Owner owner) {
    handle.OnUpdate(owner, [] {});
};
template <class Owner>
concept CountsWith = requires(Owner owner) {
    Tweens::Float(owner, 0.0f, 1.0f, 1.0f, [](float) {});
};
template <class Owner>
concept CountsIntsWith = requires(Owner owner) {
    Tweens::Int(owner, 0, 1, 1.0f, [](int) {});
};
static_assert(CompletesWith<engine::Object&> && UpdatesWith<engine::Object&> && CountsWith<engine::Object&> &&
              CountsIntsWith<engine::Object&>);
static_assert(!CompletesWith<std::nullptr_t> && !UpdatesWith<std::nullptr_t> && !CountsWith<std::nullptr_t> &&
              !CountsIntsWith<std::nullptr_t>);
// A pointer is refused even when it is valid, so the caller has to dereference it and cannot pass
// a null along.
static_assert(!CompletesWith<engine::Object*> && !UpdatesWith<engine::Object*> &&
              !CountsWith<engine::Object*> && !CountsIntsWith<engine::Object*>);

} // namespace
