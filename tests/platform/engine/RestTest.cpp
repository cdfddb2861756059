#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tween.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Engine;
namespace Time = engine::Time;

constexpr float kFrame = 1.0f / 60;

// Three seconds of frames, with `happen` run at half a second: the idle motions' clock runs until the
// world has been still for `restAfter` seconds after the last thing that happened, then stands.
TEST(Rest, IdleMotionsStandStillOnceNothingHappensForAWhile) {
    struct Case {
        const char* what;
        float restAfter;
        std::function<void()> happen;
        double ambientAtEnd; // seconds the idle motions ran
    };
    const Case cases[] = {
        {"never rests", 0, [] {}, 3},
        {"nothing happens", 1, [] {}, 1},
        {"a tap", 1,
         [] {
             engine::Input::QueuePointerDown({10, 10});
             engine::Input::QueuePointerUp({10, 10});
         },
         1.5},
        {"a tween of a second", 1,
         [] { engine::Tween::MoveX(engine::CreateObject("mover")->transform(), 4, 1); }, 2.5},
        {"an animation trigger", 1,
         [] { engine::CreateObject("figure")->AddComponent<engine::Animator>()->SetTrigger("Push"); }, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TestWorld world;
        Time::SetRestAfter(c.restAfter);
        for (int frame = 0; frame < 180; ++frame) {
            if (frame == 30) c.happen();
            Engine::Step(kFrame);
        }
        EXPECT_NEAR(Time::time(), 3, 2 * kFrame);
        EXPECT_NEAR(Time::ambientTime(), c.ambientAtEnd, 3 * kFrame);
        EXPECT_EQ(Time::resting(), c.restAfter > 0);
    }
}

// A figure's pose runs on its animator's time: at rest it holds the pose it had.
TEST(Rest, AnAnimatorsTimeStandsWhileAtRest) {
    testsupport::TestWorld world;
    Time::SetRestAfter(1);
    auto* animator = engine::CreateObject("figure")->AddComponent<engine::Animator>();
    animator->SetTrigger("Idle");
    for (int frame = 0; frame < 180; ++frame)
        Engine::Step(kFrame);
    EXPECT_NEAR(animator->stateTime, 1, 3 * kFrame);
    // A tap wakes the world: the pose moves on.
    engine::Input::QueuePointerDown({10, 10});
    for (int frame = 0; frame < 30; ++frame)
        Engine::Step(kFrame);
    EXPECT_FALSE(Time::resting());
    EXPECT_NEAR(animator->stateTime, 1.5, 3 * kFrame);
}

} // namespace
