// The settings window in a started level: the vibration switch, what it does to haptics, and that it holds
// after a restart; the manage-data button; closing at the level's end.
#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "core/GameData.h"
#include "sdk/HapticFeedbackManager.h"
#include "tests/support/PlayedLevel.h"
#include "ui/SettingsPanel.h"

namespace {

class Settings : public testsupport::PlayedLevel {
  protected:
    static SettingsPanel* Panel() { return engine::FindObjectOfType<SettingsPanel>(); }
    // Every impact kind, then the two calls that do not look at the switch.
    static std::vector<std::string> PlayEverything() {
        Events();
        for (int kind = 0; kind <= 10; ++kind)
            HapticFeedbackManager::SetHapticImpact(static_cast<ImpactType>(kind));
        HapticFeedbackManager::SetConstantHapticImpact(0.5f, 100, 0.2f);
        HapticFeedbackManager::StopHaptic();
        return EventNames("haptics");
    }
};

TEST_F(Settings, BeforeAnyLevelTheAbsentSwitchCountsAsOn) {
    OpenStorage();
    UseServices();
    ASSERT_FALSE(engine::Prefs::HasKey("haptic_enabled"));
    HapticFeedbackManager::SetHapticImpact(ImpactType::Heavy);
    EXPECT_EQ(EventNames("haptics"), std::vector<std::string>{"heavy_impact"});
}

TEST_F(Settings, VibrationPlaysEveryPresetOnAFreshInstallation) {
    Launch();
    EXPECT_EQ(PlayEverything(),
              (std::vector<std::string>{"heavy_impact", "medium_impact", "light_impact", "success", "failure",
                                        "warning", "soft_impact", "selection", "rigid_impact", "none",
                                        "light_impact", "constant", "stop"}));
}

TEST_F(Settings, VibrationOffStopsThePresetsAndHoldsAfterARestart) {
    Launch();
    ASSERT_TRUE(Tap("SettingsButton"));
    EXPECT_TRUE(Panel()->panel->activeSelf());
    EXPECT_FALSE(Pressable("SettingsButton"));
    ASSERT_TRUE(Tap("VibrationButton"));
    EXPECT_EQ(engine::Prefs::GetInt("haptic_enabled", -1), 0);
    EXPECT_FALSE(GameData::Shipped().vibration);
    EXPECT_TRUE(Panel()->off->activeSelf());
    EXPECT_FALSE(Panel()->on->activeSelf());
    EXPECT_EQ(PlayEverything(), (std::vector<std::string>{"constant", "stop"}));

    Relaunch();
    EXPECT_EQ(engine::Prefs::GetInt("haptic_enabled", -1), 0);
    EXPECT_TRUE(Panel()->off->activeSelf()) << "the switch shows off at the next level";
    EXPECT_EQ(PlayEverything(), (std::vector<std::string>{"constant", "stop"}));

    ASSERT_TRUE(Tap("SettingsButton"));
    ASSERT_TRUE(Tap("VibrationButton"));
    EXPECT_EQ(engine::Prefs::GetInt("haptic_enabled", -1), 1);
    EXPECT_EQ(PlayEverything().size(), 13u);
}

TEST_F(Settings, ADriftedKeyIsRepairedFromTheRecordAtTheNextLevel) {
    OpenStorage();
    engine::Prefs::SetInt("haptic_enabled", 0);
    engine::Prefs::SetString("data", R"({"vibration":true,"setABVarient":true})");
    ASSERT_TRUE(engine::Prefs::Save());
    Launch();
    EXPECT_EQ(engine::Prefs::GetInt("haptic_enabled", -1), 1);
}

TEST_F(Settings, ManageDataShowsTheConsentDialogAgainAndTheEndClosesTheWindow) {
    Launch();
    ASSERT_TRUE(Tap("SettingsButton"));
    EXPECT_FALSE(Corvane::SdkServices::Get()->Consent().IsDialogShown());
    ASSERT_TRUE(Tap("ManageDataButton"));
    EXPECT_TRUE(Corvane::SdkServices::Get()->Consent().IsDialogShown());
    EXPECT_EQ(Panel()->manageDataRect->center, (engine::Vec2{360, 780}));

    EventManager::GameOver.Raise(false);
    EXPECT_FALSE(Panel()->panel->activeSelf());
    EXPECT_TRUE(Panel()->openButton->activeSelf());
}

} // namespace
