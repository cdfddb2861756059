// The frame-rate label.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Text.h"
#include "tests/support/TestWorld.h"
#include "ui/GG_UI_FPS.h"

namespace {

// Checks the label's number format on its own, then the component in a fresh world, stepping the
// engine by a chosen frame length and reading the label after the step. A SetShown call is
// likewise checked one step later.
TEST(FrameRate, FormatKeepsAtMostOneDecimal) {
    struct Case {
        double value;
        const char* text;
    };
    // One decimal, with a trailing .0 and a leading 0 dropped: 59.96 rounds to 60.0 and shows as
    // 60, the half in 72.25 goes up to 72.3, and 0.5 becomes .5.
    for (Case c : {Case{60, "60"}, Case{59.94, "59.9"}, Case{59.96, "60"}, Case{72.25, "72.3"},
                   Case{0.5, ".5"}, Case{144.04, "144"}})
        EXPECT_EQ(GG_UI_FPS::FormatRate(c.value), c.text) << c.value;
}

TEST(FrameRate, ASixtiethOfASecondShowsSixty) {
    testsupport::TestWorld world;
    auto* fps = engine::CreateObject("FPS")->AddComponent<GG_UI_FPS>();
    fps->fpsDisplay = engine::CreateObject("Label", fps->transform())->AddComponent<engine::Text>();
    engine::Engine::Step(1.0f / 60.0f);
    EXPECT_EQ(fps->fpsDisplay->text, "60 FPS");
    engine::Engine::Step(1.0f / 30.0f);
    // The label follows the latest frame alone: an average over both frames would read 40.
    EXPECT_EQ(fps->fpsDisplay->text, "30 FPS");
}

TEST(FrameRate, HiddenUntilSwitchedOnAndOffAgain) {
    testsupport::TestWorld world;
    auto* fps = engine::CreateObject("FPS")->AddComponent<GG_UI_FPS>();
    fps->fpsDisplay = engine::CreateObject("Label", fps->transform())->AddComponent<engine::Text>();
    engine::Engine::Step(1.0f / 60.0f);
    EXPECT_FALSE(fps->fpsDisplay->gameObject()->activeSelf());
    GG_UI_FPS::SetShown(true);
    engine::Engine::Step(1.0f / 60.0f);
    EXPECT_TRUE(fps->fpsDisplay->gameObject()->activeSelf());
    GG_UI_FPS::SetShown(false);
    engine::Engine::Step(1.0f / 60.0f);
    EXPECT_FALSE(fps->fpsDisplay->gameObject()->activeSelf());
}

} // namespace
