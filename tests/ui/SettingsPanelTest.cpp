// The settings window in a started level: the vibration switch, what it does to haptics, and that it holds
// after a restart; the sound switch and the volume, likewise; the manage-data button; closing at the
// level's end.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "core/EventManager.h"
#include "core/GameData.h"
#include "platform/engine/Slider.h"
#include "sdk/HapticFeedbackManager.h"
#include "sdk/SoundManager.h"
#include "tests/support/PlayedLevel.h"
#include "ui/SettingsPanel.h"

namespace {

// Works the settings window of a launched level through taps and pointer input, and compares what
// the window shows, what is stored and what the haptics and sound services were told to do.
// Reading events also takes them, so each EventNames call reports only what happened since the
// last read, and the order of these reads matters. Relaunch starts the game again on the same
// storage to show that a switch or volume holds.
class Settings : public testsupport::PlayedLevel {
  protected:
    static SettingsPanel* Panel() { return engine::FindObjectOfType<SettingsPanel>(); }
    // Drags the volume slider's handle to `percent` and lets go there.
    static void Slide(float percent) {
        // The press must land on the handle, so it starts at the slider's present value. Press,
        // move and release each get their own step, so the slider sees a drag and not one merged
        // input.
        engine::Slider* slider = Panel()->volumeSlider.get();
        float y = slider->ScreenCenter().y;
        engine::Input::QueuePointerDown({slider->TrackX(slider->value()), y});
        Step();
        engine::Input::QueuePointerMove({slider->TrackX(percent), y});
        Step();
        engine::Input::QueuePointerUp({slider->TrackX(percent), y});
        Step();
    }
    // Every impact kind, then the two calls that do not look at the switch.
    static std::vector<std::string> PlayEverything() {
        // Drops events from earlier taps, so the returned list holds only what the calls below
        // cause.
        Events();
        for (int kind = 0; kind <= 10; ++kind)
            HapticFeedbackManager::SetHapticImpact(static_cast<ImpactType>(kind));
        HapticFeedbackManager::SetConstantHapticImpact(0.5f, 100, 0.2f);
        HapticFeedbackManager::StopHaptic();
        return EventNames("haptics");
    }
};

TEST_F(Settings, BeforeAnyLevelTheAbsentSwitchCountsAsOn) {
    // Storage is opened without launching a level, because a level start would write the key whose
    // absence is tested here.
    OpenStorage();
    UseServices();
    ASSERT_FALSE(engine::Prefs::HasKey("haptic_enabled"));
    HapticFeedbackManager::SetHapticImpact(ImpactType::Heavy);
    EXPECT_EQ(EventNames("haptics"), std::vector<std::string>{"heavy_impact"});
}

TEST_F(Settings, VibrationPlaysEveryPresetOnAFreshInstallation) {
    Launch();
    // Eleven kinds in enum order, then the two direct calls, 13 events in all. The last kind, 10,
    // plays light_impact just as kind 2 does.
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
    // The default of -1 keeps a missing key apart from a stored 0.
    EXPECT_EQ(engine::Prefs::GetInt("haptic_enabled", -1), 0);
    // The switch is kept in two places, the preference key and the game record, and both have to
    // change with one tap.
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
    // The key says off while the record says on; the level start settles this in favour of the
    // record and writes 1 back.
    engine::Prefs::SetInt("haptic_enabled", 0);
    engine::Prefs::SetString("data", R"({"vibration":true,"setABVarient":true})");
    ASSERT_TRUE(engine::Prefs::Save());
    Launch();
    EXPECT_EQ(engine::Prefs::GetInt("haptic_enabled", -1), 1);
}

TEST_F(Settings, TheSoundSwitchSilencesEverythingAndHoldsAfterARestart) {
    Launch();
    ASSERT_TRUE(Tap("SettingsButton"));
    // The music comes from the level start, the press from the tap that opened the window. Reading
    // them here also clears the list for the check after the switch.
    EXPECT_EQ(EventNames("sound"), (std::vector<std::string>{"music", "press"}));
    EXPECT_EQ(Panel()->volumeText->text, "80%");
    EXPECT_TRUE(Panel()->soundOn->activeSelf());

    ASSERT_TRUE(Tap("SoundButton"));
    EXPECT_EQ(engine::Prefs::GetInt("sound_muted", -1), 1);
    EXPECT_TRUE(Panel()->soundOff->activeSelf());
    EXPECT_FALSE(Panel()->soundOn->activeSelf());
    EXPECT_FALSE(Corvane::SdkServices::Get()->Sound().MusicHeard());
    // While muted, neither the release of the slider nor the win sound may reach the service, yet
    // the new volume is still stored.
    Slide(90);
    SoundManager::Play("win");
    EXPECT_EQ(EventNames("sound"), std::vector<std::string>{"press"})
        << "only the switch's own press, before it";

    Relaunch();
    EXPECT_EQ(EventNames("sound"), std::vector<std::string>{}) << "no music at the next start";
    ASSERT_TRUE(Tap("SettingsButton"));
    EXPECT_TRUE(Panel()->soundOff->activeSelf());
    EXPECT_EQ(Panel()->volumeText->text, "90%") << "the volume changed while muted";
    ASSERT_TRUE(Tap("SoundButton"));
    EXPECT_EQ(engine::Prefs::GetInt("sound_muted", -1), 0);
    // The tap's own press is missing because the sound was still off when the button was pressed;
    // switching it on then starts the music.
    EXPECT_EQ(EventNames("sound"), std::vector<std::string>{"music"});
}

TEST_F(Settings, TheVolumeSliderIsHeardAtOnceStoredOnReleaseAndZeroIsSilent) {
    OpenStorage();
    engine::Prefs::SetInt("sound_volume", 250);
    ASSERT_TRUE(engine::Prefs::Save());
    Launch();
    ASSERT_TRUE(Tap("SettingsButton"));
    EXPECT_EQ(Panel()->volumeText->text, "100%") << "a stored value past the top reads as the top";
    EXPECT_EQ(engine::Prefs::GetInt("sound_volume", -1), 250) << "showing it writes nothing";

    // Drops the music and the press from opening the window, so the single press below comes from
    // releasing the slider.
    Events();
    Slide(35);
    EXPECT_EQ(Panel()->volumeText->text, "35%");
    EXPECT_EQ(engine::Prefs::GetInt("sound_volume", -1), 35);
    EXPECT_FLOAT_EQ(Corvane::SdkServices::Get()->Sound().Volume(), 0.35f);
    EXPECT_EQ(EventNames("sound"), std::vector<std::string>{"press"})
        << "the release lets the volume be heard";
    // Reads the file itself, since Prefs would return the value from memory even if it had not
    // been saved.
    std::ifstream file(dir / "prefs.json");
    std::string stored((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(stored.find(R"("sound_volume":{"type":"int","value":35})"), std::string::npos)
        << "saved at the release: " << stored;
    Relaunch();

    ASSERT_TRUE(Tap("SettingsButton"));
    Events();
    Slide(0);
    EXPECT_EQ(Panel()->volumeText->text, "0%");
    EXPECT_FALSE(Corvane::SdkServices::Get()->Sound().MusicHeard());
    // At zero the release plays no press either, so the list stays empty.
    EXPECT_EQ(EventNames("sound"), std::vector<std::string>{});
    Slide(60);
    // Leaving zero brings the music back while dragging, and the release then adds its press,
    // hence this order.
    EXPECT_EQ(EventNames("sound"), (std::vector<std::string>{"music", "press"}));
}

TEST_F(Settings, ManageDataShowsTheConsentDialogAgainAndTheEndClosesTheWindow) {
    Launch();
    ASSERT_TRUE(Tap("SettingsButton"));
    EXPECT_FALSE(Corvane::SdkServices::Get()->Consent().IsDialogShown());
    ASSERT_TRUE(Tap("ManageDataButton"));
    EXPECT_TRUE(Corvane::SdkServices::Get()->Consent().IsDialogShown());
    EXPECT_EQ(Panel()->manageDataRect->center, (engine::Vec2{360, 780}));

    // The window closes and its open button returns during the event itself, with no step in
    // between.
    EventManager::GameOver.Raise(false);
    EXPECT_FALSE(Panel()->panel->activeSelf());
    EXPECT_TRUE(Panel()->openButton->activeSelf());
}

} // namespace
