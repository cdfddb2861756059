// The progress bars: a stepped bar filled up to a position, its refusals, and a plain bar that glides.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Slider.h"
#include "tests/support/TestWorld.h"
#include "ui/GG_UI_ProgressBar_Slider.h"
#include "ui/GG_UI_ProgressBar_Step.h"
#include "ui/GG_UI_ProgressBar_Step_Slider.h"

namespace {

// Tests two bars: one that builds a row of step sliders from a template, and a plain slider that
// glides to its value. StepTemplate describes one step with its fill, indicator and label, and the
// fixture hands it to an empty stepped bar. Tests then create steps, set a position and compare
// all fills at once through Values, while OutOfRangeLines counts the log lines written by refused
// requests.
engine::Template StepTemplate() {
    return {"Step", [](engine::GameObject& root) {
                auto* step = root.AddComponent<GG_UI_ProgressBar_Step_Slider>();
                auto* fill = engine::CreateObject("Fill", root.transform())->AddComponent<engine::Slider>();
                engine::GameObject* marker = engine::CreateObject("Indicator", root.transform());
                // Indicator and label start hidden, so a step shows them only after
                // SetCurrentLevel has asked for it; step 1 in the first test still reads as an
                // empty text.
                marker->SetActive(false);
                auto* label = engine::CreateObject("Label", root.transform())->AddComponent<engine::Text>();
                label->gameObject()->SetActive(false);
                step->SetSceneData(fill, marker, label);
            }};
}

// Gives each test a new world and a stepped bar that has no steps until CreateStep or AddStep is
// called.
class ProgressBars : public ::testing::Test {
  protected:
    testsupport::TestWorld world_;
    void SetUp() override {
        engine::GameObject* object = engine::CreateObject("Bar");
        bar = object->AddComponent<GG_UI_ProgressBar_Step>();
        auto* group = engine::CreateObject("Group", object->transform())->AddComponent<engine::Widget>();
        group->size = {500, 40};
        // The last four scene parts are left null; the stepped bar has to work without them in
        // these tests.
        bar->SetSceneData(StepTemplate(), object, group, nullptr, nullptr, nullptr, nullptr);
    }

    std::vector<float> Values() const {
        std::vector<float> out;
        for (const auto& step : bar->Steps())
            out.push_back(step->value());
        return out;
    }
    // Taking the recent lines also empties them, so each count covers only the calls since the
    // previous one. The checks that expect exactly 1 after each of two refused calls rely on this.
    static int OutOfRangeLines() {
        int n = 0;
        for (const std::string& line : engine::Log::TakeRecent())
            n += line == GG_UI_ProgressBar_Step::kOutOfRange;
        return n;
    }

    GG_UI_ProgressBar_Step* bar = nullptr;
};

TEST_F(ProgressBars, StepsFillUpToTheCurrentOneWhichShowsItsLabelAndIndicator) {
    bar->CreateStep(5);
    ASSERT_EQ(bar->Steps().size(), 5u);
    // Levels count from 0: steps 0 and 1 lie before level 2 and are full, step 2 takes the 0.5,
    // and steps 3 and 4 stay empty.
    bar->SetCurrentLevel(2, 0.5f, true, true);
    EXPECT_EQ(Values(), (std::vector<float>{1, 1, 0.5f, 0, 0}));
    EXPECT_EQ(bar->GetStepSlider(2)->ShownText(), "2");
    EXPECT_TRUE(bar->GetStepSlider(2)->IndicatorShown());
    EXPECT_FALSE(bar->GetStepSlider(1)->IndicatorShown());
    EXPECT_EQ(bar->GetStepSlider(1)->ShownText(), "");
    EXPECT_EQ(OutOfRangeLines(), 0);

    // Moving on leaves the earlier step's label and indicator as they are.
    bar->SetCurrentLevel(3, 0.25f, false, false);
    // Step 2 goes from 0.5 to full because it now lies before the current level.
    EXPECT_EQ(Values(), (std::vector<float>{1, 1, 1, 0.25f, 0}));
    EXPECT_TRUE(bar->GetStepSlider(2)->IndicatorShown());
    EXPECT_FALSE(bar->GetStepSlider(3)->IndicatorShown());
}

TEST_F(ProgressBars, OutOfRangeRequestsAreLoggedAndChangeNothing) {
    bar->CreateStep(5);
    bar->SetCurrentLevel(2, 0.5f, false, false);
    const std::vector<float> before = Values();
    struct Case {
        int level;
        float value;
    };
    // Five steps allow levels 0 to 4 and fills from 0 to 1. Each case breaks just one of the two
    // limits, on either side, so neither check can hide behind the other.
    for (Case c : {Case{5, 0.5f}, Case{-1, 0.5f}, Case{2, 1.5f}, Case{2, -0.1f}}) {
        bar->SetCurrentLevel(c.level, c.value, true, true);
        EXPECT_EQ(OutOfRangeLines(), 1) << "SetCurrentLevel(" << c.level << ", " << c.value << ")";
        EXPECT_EQ(Values(), before);
        bar->SetStepValue(c.level, c.value);
        EXPECT_EQ(OutOfRangeLines(), 1) << "SetStepValue(" << c.level << ", " << c.value << ")";
        EXPECT_EQ(Values(), before);
    }
    // Both ends of the fill range are accepted, and 4 is the last valid step.
    for (float edge : {0.0f, 1.0f}) {
        bar->SetStepValue(4, edge);
        EXPECT_EQ(OutOfRangeLines(), 0) << edge << " is a fill";
        EXPECT_EQ(bar->GetStepSlider(4)->value(), edge);
    }
}

TEST_F(ProgressBars, ClearedStepsAreGoneFromTheListAtOnceAndFromTheSceneAfterTheFrame) {
    bar->CreateStep(3);
    bar->ClearStep();
    EXPECT_TRUE(bar->Steps().empty());
    // Destroyed objects stay in the scene until the frame ends, so a search still finds all three
    // although the bar's own list is already empty.
    EXPECT_EQ(engine::FindObjectsOfType<GG_UI_ProgressBar_Step_Slider>().size(), 3u);
    engine::Engine::Step();
    EXPECT_TRUE(engine::FindObjectsOfType<GG_UI_ProgressBar_Step_Slider>().empty());
    // A cleared bar can be filled again, and the new step is the only one in the list.
    EXPECT_NE(bar->AddStep(), nullptr);
    EXPECT_EQ(bar->Steps().size(), 1u);
}

TEST_F(ProgressBars, PlainBarSetsItsRangeWritesTheLevelsAndGlides) {
    engine::GameObject* object = engine::CreateObject("Plain");
    auto* plain = object->AddComponent<GG_UI_ProgressBar_Slider>();
    auto* slider = engine::CreateObject("Slider", object->transform())->AddComponent<engine::Slider>();
    auto* current = engine::CreateObject("Current", object->transform())->AddComponent<engine::Text>();
    auto* next = engine::CreateObject("Next", object->transform())->AddComponent<engine::Text>();
    plain->SetSceneData(object, slider, nullptr, nullptr, current, next);

    // The arguments are the value, the range from 10 to 20, and the two level numbers for the
    // labels.
    plain->CreateProgressBar(15, 10, 20, 3, 4);
    EXPECT_EQ(slider->minValue, 10);
    EXPECT_EQ(slider->maxValue, 20);
    EXPECT_EQ(slider->value(), 15) << "the range is set before the value";
    EXPECT_EQ(current->text, "3");
    EXPECT_EQ(next->text, "4");

    plain->SetValue(20, 0.5f);
    // Halfway through the 0.5 second glide the value must lie strictly between 15 and 20, which
    // rules out a jump to either end.
    engine::Engine::StepSeconds(0.25);
    EXPECT_GT(slider->value(), 15);
    EXPECT_LT(slider->value(), 20);
    // 0.25 + 0.3 = 0.55 seconds, just past the glide, so the value must have landed exactly on 20.
    engine::Engine::StepSeconds(0.3);
    EXPECT_EQ(slider->value(), 20);

    plain->OpenClosePanel(false);
    EXPECT_FALSE(plain->Shown());
    plain->OpenClosePanel(true);
    EXPECT_TRUE(plain->Shown());
}

} // namespace
