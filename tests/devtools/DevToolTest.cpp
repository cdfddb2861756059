// The debug menu in a started level, pressed through the pointer as a developer would: the level jump and
// its save order, a switch left unsaved, the transform page with no target or a destroyed one.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/GameData.h"
#include "devtools/DevTool.h"
#include "devtools/DevTool_LevelSelect.h"
#include "devtools/DevTool_Transform.h"
#include "flow/GameManager.h"
#include "platform/engine/Dropdown.h"
#include "tests/support/PlayedLevel.h"
#include "tests/support/TestWorld.h"

namespace {

// Tests the debug menu at three levels. The first fixture launches a whole level with the dev flag
// on and presses the menu's named buttons, then compares the shipped record in memory, the text
// stored in the preferences and the active scene. The second puts a transform page alone in a bare
// world, so its log lines and its update flag can be checked without the menu. The last test calls
// the slider's text formatter directly.
class DevToolMenu : public testsupport::PlayedLevel {
  protected:
    // Set in the constructor because each test calls Launch itself, and the flag has to be in
    // place by then.
    DevToolMenu() { dev = true; }
    static DevTool* Menu() { return engine::FindObjectOfType<DevTool>(); }
    static engine::Dropdown* LevelDropdown() {
        return engine::FindObjectOfType<DevTool_LevelSelect>()->dropdown.get();
    }
    static bool Logged(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

TEST_F(DevToolMenu, LevelFiveChosenAndSavedStoresBothCountersAndLoadsItAfterTheDelay) {
    Launch();
    // Positions count from zero, so position 5 is the sixth name, and the dropdown shows that same
    // 5 in front of it.
    const std::string fifth = GameManager::instance->VariantLevels().at(5);
    ASSERT_TRUE(Tap("DevToolButton"));
    EXPECT_TRUE(Menu()->Shown());
    EXPECT_FALSE(Pressable("DevToolButton")) << "the hidden button is hidden while the menu is open";
    // A fresh launch stands at position 0, so five presses reach 5.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(Tap("DevToolLevelUp"));
    EXPECT_EQ(LevelDropdown()->value(), 5);
    EXPECT_EQ(LevelDropdown()->options[5], "5 " + fifth);
    ASSERT_TRUE(Tap("DevToolSave"));
    EXPECT_EQ(GameData::Shipped().level, 5);
    EXPECT_EQ(GameData::Shipped().levelLoop, 5);
    // The stored text is checked as well as the record, since the record in memory could change
    // without being written.
    EXPECT_NE(engine::Prefs::GetString("data", "").find(R"("level":5,"levelLoop":5)"), std::string::npos);
    std::string before = engine::SceneManager::GetActiveScene()->name();
    // The save only schedules the scene change, and the wait outlasts its delay.
    Wait(0.2f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), fifth) << "was " << before;
}

TEST_F(DevToolMenu, RetrySwitchFlippedAndClosedWithoutSavingLeavesTheRecord) {
    Launch();
    std::string stored = engine::Prefs::GetString("data", "");
    bool retry = GameData::Shipped().retryButton;
    ASSERT_TRUE(Tap("DevToolButton"));
    ASSERT_TRUE(Tap("DevToolRetry"));
    ASSERT_TRUE(Tap("DevToolClose"));
    EXPECT_FALSE(Menu()->Shown());
    EXPECT_TRUE(Pressable("DevToolButton"));
    // The flip lives in the menu until a save, so neither the record nor the stored text may
    // differ from what was read before it opened.
    EXPECT_EQ(GameData::Shipped().retryButton, retry);
    EXPECT_EQ(engine::Prefs::GetString("data", ""), stored);

    // Saved, the root's own save stores the switch.
    ASSERT_TRUE(Tap("DevToolButton"));
    // One flip from a reopened menu must give the opposite of the record. Had the abandoned flip
    // been kept, this second one would bring the switch back to its old value.
    ASSERT_TRUE(Tap("DevToolRetry"));
    ASSERT_TRUE(Tap("DevToolSave"));
    EXPECT_EQ(GameData::Shipped().retryButton, !retry);
    EXPECT_NE(engine::Prefs::GetString("data", "")
                  .find(std::string(R"("retryButton":)") + (!retry ? "true" : "false")),
              std::string::npos);
}

TEST_F(DevToolMenu, AStoredLevelPastTheListIsLoggedAndShownAsPositionZero) {
    Launch();
    // Changed in memory only, before the menu opens, because opening is when the position is
    // looked up in the list.
    GameData::Shipped().level = 100000;
    ASSERT_TRUE(Tap("DevToolButton"));
    EXPECT_EQ(LevelDropdown()->value(), 0);
    auto lines = engine::Log::TakeRecent();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("none at position 100000; using position 0") != std::string::npos;
    }));
}

TEST_F(DevToolMenu, TheSliderFollowsTheFingerAndMovesTheHerosTower) {
    Launch();
    auto* page = engine::FindObjectOfType<DevTool_Transform>();
    ASSERT_TRUE(page->target);
    engine::Vec3 start = page->target->position();
    ASSERT_TRUE(Tap("DevToolButton"));
    EXPECT_FLOAT_EQ(page->devSliders[0].slider->value(), start.x);
    // Press at the track's right end: x goes to the slider's top.
    engine::Slider& x = *page->devSliders[0].slider;
    // Half the width right of the centre is the track's edge. Press and release are stepped in
    // separate frames, so the slider sees the finger down for one frame.
    engine::Input::QueuePointerDown({x.center.x + x.size.x / 2, x.center.y});
    Step();
    engine::Input::QueuePointerUp({x.center.x + x.size.x / 2, x.center.y});
    Step();
    EXPECT_FLOAT_EQ(x.value(), x.maxValue);
    EXPECT_FLOAT_EQ(page->target->position().x, x.maxValue);
    EXPECT_EQ(page->devSliders[0].valueText->text, HashDotHashHash(x.maxValue));
}

class DevTransform : public ::testing::Test {
  protected:
    testsupport::TestWorld world_;
};

TEST_F(DevTransform, WithoutATargetLogsTheLineAndMovesNothingAndADestroyedOneStopsIt) {
    auto* page = engine::CreateObject("Page")->AddComponent<DevTool_Transform>();
    // Empties the log of whatever creation wrote, so the comparison below can demand exactly one
    // line.
    engine::Log::TakeRecent();
    page->Open();
    EXPECT_EQ(engine::Log::TakeRecent(), std::vector<std::string>{DevTool_Transform::kNoTarget});
    EXPECT_FALSE(page->toolUpdate);

    engine::GameObject* target = engine::CreateObject("Target");
    page->target = engine::Ref<engine::Transform>(target->transform());
    page->Open();
    EXPECT_TRUE(page->toolUpdate);
    engine::Destroy(target);
    // Gives the destruction and the page's own update a few frames to run before the flag is read.
    engine::Engine::StepFrames(3);
    EXPECT_FALSE(page->toolUpdate) << "the page lets go of a destroyed target";
}

TEST(DevSliderText, ShowsAtMostTwoDecimalsWithoutZeros) {
    struct Case {
        float value;
        // The float nearest 1.005 lies slightly below it, so it rounds to 1.00 and loses its
        // zeros. 359.999 rounds up to 360, and 0.004 rounds to zero, which shows as no text at
        // all.
        const char* text;
    } cases[] = {{0, ""},       {0.5f, ".5"},       {-0.5f, "-.5"},    {12, "12"},  {1.234f, "1.23"},
                 {1.005f, "1"}, {-3.456f, "-3.46"}, {359.999f, "360"}, {0.004f, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(HashDotHashHash(c.value), c.text) << c.value;
}

} // namespace
