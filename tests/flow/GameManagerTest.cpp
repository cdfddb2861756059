// The level flow: loading the save, starting a level, its end panels, and which scene comes next.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "core/SaveManager.h"
#include "flow/FlowEvents.h"
#include "flow/GameManager_GameOverWin.h"
#include "flow/GameManager_Loading.h"
#include "flow/GameManager_Start.h"
#include "platform/engine/Application.h"
#include "platform/engine/Input.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "sdk/ADManager.h"
#include "tests/flow/FlowScenes.h"
#include "tests/support/TestWorld.h"

namespace {

using flowtest::FlowScenes;

// Runs the game manager's states through small registered scenes, from loading the save to
// starting a level, ending it and choosing the next. The tests prepare the record and the level
// lists, which the managers use through pointers, then load a scene and raise the flow's events.
// The lists must be final before the first Load, because that is when scenes are registered from
// them. A handler changes the record and the save at once, but the scene it asks for arrives with
// the next engine step. Most tests therefore check the record first, then step, then read the
// active scene.
class Flow : public FlowScenes {
  protected:
    Connections kept_; // the test's own subscriptions
    void SetUp() override {
        FlowScenes::SetUp();
        // A player past the first launch: the A list.
        data.aBVarient = ABVarient::Test4_A;
        // Off by default, so the stored variant override plays no part unless a test switches it
        // on.
        engine::Application::SetDevelopmentBuild(false);
    }

    // The record as it is stored now, read into a fresh one.
    static GameData Stored() {
        GameData stored;
        SaveManager::Load(stored);
        return stored;
    }

    // Starts the level at the record's position and lets the start sequence run.
    void PlayLevel() {
        // A position equal to the list's size is already past it: with 100 names, 99 plays the
        // last and 100 the endless scene.
        bool past = data.level >= static_cast<int>(levels.aVarientLevels.size());
        Load(past ? levels.aEndlessScene : levels.aVarientLevels[data.level]);
        // Load has run the entry frame, and the start sequence needs two more, so three frames
        // cover it.
        engine::Engine::StepFrames(3);
    }
};

TEST_F(Flow, FirstLaunchStoresTheRecordDrawsAVariantAndLoadsItsFirstLevel) {
    std::vector<bool> seen(2, false);
    // One seed can show only one variant, so several launches are made, and fixed seeds keep the
    // outcome the same on each run.
    for (uint32_t seed = 1; seed <= 16; ++seed) {
        SetUp();
        engine::Random::InitState(seed);
        // The set-up chose the A list and the last launch changed the record, so it goes back to
        // shipped values for a true first launch.
        data = GameData::ShippedValues();
        Load("Loading");
        EXPECT_FALSE(engine::Prefs::GetString("data").empty());
        GameData stored = Stored();
        EXPECT_TRUE(stored.setABVarient);
        EXPECT_EQ(stored.aBVarient, data.aBVarient);
        EXPECT_EQ(stored.vibration, GameData::ShippedValues().vibration);
        // The variant serves as the index, which works because the two values are 0 and 1.
        seen[static_cast<int>(data.aBVarient)] = true;
        engine::Engine::Step();
        EXPECT_EQ(ActiveScene(), data.aBVarient == ABVarient::Test4_A ? "A0" : "C0");
        TearDown();
    }
    EXPECT_TRUE(seen[0] && seen[1]) << "both variants are drawn over 16 launches";
}

TEST_F(Flow, FirstLaunchInADevelopmentBuildTakesTheVariantOverride) {
    struct Case {
        int override;
        ABVarient expected;
    };
    for (Case c : {Case{1, ABVarient::Test4_Control}, Case{2, ABVarient::Test4_A}}) {
        SetUp();
        // Must follow SetUp, which switches development builds off.
        engine::Application::SetDevelopmentBuild(true);
        engine::Prefs::SetInt("ABTesting_Value", c.override);
        Load("Loading");
        EXPECT_EQ(data.aBVarient, c.expected) << "override " << c.override;
        EXPECT_EQ(Stored().aBVarient, c.expected);
        TearDown();
    }
}

TEST_F(Flow, SecondLaunchPlaysTheAListAndStoresIt) {
    GameData saved;
    saved.level = 5;
    saved.levelLoop = 5;
    saved.setABVarient = true;
    // Saved with the other variant on purpose, so finding A afterwards shows that loading changed
    // it and stored the change.
    saved.aBVarient = ABVarient::Test4_Control;
    SaveManager::Save(saved);

    Load("Loading");
    EXPECT_EQ(data.aBVarient, ABVarient::Test4_A);
    EXPECT_EQ(Stored().aBVarient, ABVarient::Test4_A);
    engine::Engine::Step();
    EXPECT_EQ(ActiveScene(), "A5");
}

TEST_F(Flow, LoadingWithAListTooShortForTheSavedLevelLoadsItsFirstScene) {
    // Shortened before the first Load, so only these 50 scenes are registered. Position 60 then
    // has no name and loading falls back to position 0.
    levels.aVarientLevels = flowtest::Names("A", 50);
    GameData saved;
    saved.level = 60;
    saved.setABVarient = true;
    SaveManager::Save(saved);

    Load("Loading");
    EXPECT_TRUE(
        Logged(engine::Log::TakeRecent(), "LevelData: aVarientLevels holds 50 names, none at position 60"));
    engine::Engine::Step();
    EXPECT_EQ(ActiveScene(), "A0");
}

TEST_F(Flow, CreationLogsTheSceneTypeAndTheMainSceneSaysSo) {
    Load("Main");
    // Taking the lines empties the log, so they are kept for both checks.
    std::vector<std::string> lines = engine::Log::TakeRecent();
    EXPECT_TRUE(Logged(lines, "TEST 1 = Main"));
    EXPECT_TRUE(Logged(lines, "OnStateEnter of GameManager_Main"));
    Load("A0");
    EXPECT_TRUE(Logged(engine::Log::TakeRecent(), "TEST 1 = Game"));
}

TEST_F(Flow, InstanceFollowsTheManagerOfTheCurrentScene) {
    Load("A0");
    // By reference: the new manager may well take the old one's memory.
    engine::Ref<GameManager> first = Manager();
    EXPECT_EQ(GameManager::instance.get(), first.get());
    Load("A1");
    EXPECT_FALSE(first) << "the first scene's manager went with its scene";
    ASSERT_NE(Manager(), nullptr);
    EXPECT_EQ(GameManager::instance.get(), Manager());
}

TEST_F(Flow, AdsReadyReloadsOnlyTheLoadingScene) {
    data.setABVarient = true;
    data.level = 3;
    Load("Loading");
    // Holding the old state keeps it alive, so a new one cannot reuse its address and the
    // comparison below is sound.
    std::shared_ptr<State> loading = Manager()->currentState;
    Vessly::ADManager::AppLovinInitialized.Raise();
    EXPECT_NE(Manager()->currentState, loading);
    // The reload enters the same kind of state again, as a new object.
    EXPECT_NE(dynamic_cast<GameManager_Loading*>(Manager()->currentState.get()), nullptr);

    engine::Engine::Step();
    ASSERT_EQ(ActiveScene(), "A3");
    std::shared_ptr<State> start = Manager()->currentState;
    Vessly::ADManager::AppLovinInitialized.Raise();
    // In a level the same event must leave the running state alone, or the level would start over.
    EXPECT_EQ(Manager()->currentState, start);
}

TEST_F(Flow, StartHandsTheManagerAroundThenWakesTheLevelOneFrameApart) {
    int probe = 0;
    // Minus one stands for not raised yet, as no frame has that number.
    int64_t setFrame = -1, awakeFrame = -1, startFrame = -1;
    GameManager* handed = nullptr;
    // Connected before the scene loads, because the manager is handed around in the entry frame
    // itself.
    kept_ += EventManager::SetVariable.Connect(&probe, [&](GameManager* gm) {
        handed = gm;
        setFrame = engine::Time::frameCount();
    });
    kept_ += EventManager::AwakeGame.Connect(&probe, [&] { awakeFrame = engine::Time::frameCount(); });
    kept_ += EventManager::StartGame.Connect(&probe, [&] { startFrame = engine::Time::frameCount(); });

    Load("A0");
    int64_t entryFrame = engine::Time::frameCount();
    ASSERT_NE(dynamic_cast<GameManager_Start*>(Manager()->currentState.get()), nullptr);
    EXPECT_EQ(handed, Manager());
    EXPECT_EQ(setFrame, entryFrame);
    EXPECT_EQ(awakeFrame, -1);
    // The first of these frames wakes the level and the second starts it.
    engine::Engine::StepFrames(2);
    EXPECT_EQ(awakeFrame, entryFrame + 1);
    EXPECT_EQ(startFrame, entryFrame + 2);
    // The label counts from one, so position 0 reads as 1.
    EXPECT_EQ(UI()->levelText->text, "关卡------ 1");
}

TEST_F(Flow, EveryTenthLevelStartFromTheEleventhOffersTheReview) {
    struct Case {
        int before;
        bool offered;
    };
    // The number is the count of starts before this one. It has to be a multiple of ten and not
    // zero: 10 makes this the eleventh start and offers the review, while 0 and 11 do not.
    for (Case c : {Case{0, false}, Case{1, false}, Case{9, false}, Case{10, true}, Case{11, false},
                   Case{20, true}, Case{30, true}}) {
        SetUp();
        engine::Prefs::SetInt("LevelAttempts", c.before);
        PlayLevel();
        EXPECT_EQ(engine::Prefs::GetInt("LevelAttempts"), c.before + 1);
        EXPECT_EQ(UI()->reviewRequest->android_panel->activeSelf(), c.offered) << "from " << c.before;
        TearDown();
    }
}

TEST_F(Flow, ReviewIsNotOfferedOnceAnswered) {
    // The same count that offers the review in the test above, so only the stored answer can hold
    // it back.
    engine::Prefs::SetInt("LevelAttempts", 10);
    engine::Prefs::SetInt("requestReview", 1);
    PlayLevel();
    EXPECT_FALSE(UI()->reviewRequest->android_panel->activeSelf());
}

TEST_F(Flow, OnlyTheFirstTouchOfALevelStartsTheGameplayClock) {
    // Made before the level loads. The manager outlives the scene change, which is why it can
    // still be asked for its duration at the end.
    engine::CreateObject("Ads")->AddComponent<Vessly::ADManager>();
    PlayLevel();
    engine::Input::QueuePointerDown({100, 100});
    engine::Engine::Step();
    double firstTouch = engine::Time::time();
    // The first touch turns the manager's update off, so later touches are no longer looked at.
    EXPECT_FALSE(Manager()->runUpdate);
    engine::Input::QueuePointerUp({100, 100});
    // Half a second between the touches tells the two outcomes apart: counted from the first touch
    // the duration is about one second, from the second only half.
    engine::Engine::StepFrames(30);
    engine::Input::QueuePointerDown({100, 100});
    engine::Engine::Step();
    engine::Input::QueuePointerUp({100, 100});
    engine::Engine::StepFrames(30);

    EventManager::GameOver.Raise(true);
    Vessly::ADManager* ads = Vessly::ADManager::Instance();
    ASSERT_NE(ads, nullptr);
    EXPECT_NEAR(ads->GamePlayDuration(), engine::Time::time() - firstTouch, 1e-3);
}

TEST_F(Flow, WithoutAnAdManagerTheLevelStillRunsToItsEnd) {
    PlayLevel();
    engine::Input::QueuePointerDown({100, 100});
    engine::Engine::Step();
    // The touch and the win below both reach code that would use the ad manager, and must manage
    // without one.
    EXPECT_EQ(Vessly::ADManager::Instance(), nullptr);
    EventManager::GameOver.Raise(true);
    EventManager::WinGame.Raise();
    engine::Engine::Step();
    EXPECT_EQ(ActiveScene(), "A1");
}

TEST_F(Flow, WinShowsThePanelThenAdvancesSavesAndLoadsTheNextLevel) {
    struct Case {
        int listSize, level, levelLoop;
        int expectedLevel, expectedLoop;
        bool dataError;
        std::string endless = ""; // the list's endless scene
    };
    // In the first row 99 + 1 leaves the list, so play goes on at position 72, the 73rd name,
    // while the loop counter simply rises to 151. A list of 50 has no such name, so the error is
    // logged and position 0 is used. With an endless scene 99 becomes 100 and stays there, and
    // both counters keep rising together.
    const Case cases[] = {
        {100, 99, 150, 72, 151, false}, // after the last scene, on from the 73rd
        {100, 0, 0, 1, 1, false},       // the first win ever
        {100, 72, 151, 73, 152, false},
        {100, 99, 0, 0, 1, true},    // no loop rule on the first win: past the list, a data error
        {50, 49, 150, 0, 151, true}, // a list without a 73rd name
        // With endless play the counters go on past the list, into its endless scene.
        {100, 99, 99, 100, 100, false, "endless/A"},
        {100, 236, 236, 237, 237, false, "endless/A"},
        {100, 98, 98, 99, 99, false, "endless/A"},
    };
    for (const Case& c : cases) {
        SetUp();
        levels.aVarientLevels = flowtest::Names("A", c.listSize);
        // SetUp refills the lists but leaves this name as it was, so each case sets its own and
        // none inherits the one before.
        levels.aEndlessScene = c.endless;
        data.level = c.level;
        data.levelLoop = c.levelLoop;
        data.aBVarient = ABVarient::Test4_A;
        PlayLevel();

        EventManager::GameOver.Raise(true);
        EXPECT_TRUE(UI()->winPanel->winPanel->activeSelf());
        // Drops what the start and the end panel logged, so a data error found below comes from
        // the win.
        engine::Log::TakeRecent();
        EventManager::WinGame.Raise();
        EXPECT_FALSE(UI()->winPanel->winPanel->activeSelf());
        EXPECT_EQ(Logged(engine::Log::TakeRecent(), "LevelData: aVarientLevels holds"), c.dataError);
        EXPECT_EQ(data.level, c.expectedLevel) << "from " << c.level << " of " << c.listSize;
        EXPECT_EQ(data.levelLoop, c.expectedLoop);
        GameData stored = Stored();
        EXPECT_EQ(stored.level, c.expectedLevel);
        EXPECT_EQ(stored.levelLoop, c.expectedLoop);
        // The win has only requested the scene, and this frame brings it in.
        engine::Engine::Step();
        // From 98 the next position is 99, still a name in the list. From 99 it is 100, which
        // equals the size and belongs to the endless scene.
        bool past = !c.endless.empty() && c.expectedLevel >= c.listSize;
        EXPECT_EQ(ActiveScene(), past ? c.endless : "A" + std::to_string(c.expectedLevel));
        TearDown();
    }
}

// A crash between a save of the coins and one of the level advance would pay the level again on replay.
TEST_F(Flow, ThePlainRewardAndTheLevelAdvanceAreStoredInOneSave) {
    data.coin = 100;
    PlayLevel();
    EventManager::GameOver.Raise(true);
    // Counted after the end of the level, so the difference covers the button alone.
    int saves = engine::Prefs::Saves();
    UI()->currencyPanel->GETBUTTON();
    EXPECT_EQ(engine::Prefs::Saves() - saves, 1);
    GameData stored = Stored();
    // The plain reward is 50 on top of the 100 set above.
    EXPECT_EQ(stored.coin, 150);
    EXPECT_EQ(stored.levelLoop, 1);
    EXPECT_EQ(stored.level, 1);
}

TEST_F(Flow, WinPlaysTheListOfThePlayersVariant) {
    data.aBVarient = ABVarient::Test4_Control;
    data.level = 4;
    // Loaded by name, since PlayLevel picks from the A list.
    Load("C4");
    EventManager::WinGame.Raise();
    engine::Engine::Step();
    EXPECT_EQ(ActiveScene(), "C5");
}

TEST_F(Flow, LosingKeepsTheRecordAndPlaysTheSameSceneAgain) {
    data.level = 5;
    // Different from the level, so mixing up the two counters would show.
    data.levelLoop = 7;
    SaveManager::Save(data);
    std::string storedText = engine::Prefs::GetString("data");
    PlayLevel();
    // The same scene name comes back after a loss, so the name alone cannot show a reload. The old
    // manager's disappearance does.
    engine::Ref<GameManager> before = Manager();

    EventManager::GameOver.Raise(false);
    EXPECT_TRUE(UI()->losePanel->losePanel->activeSelf());
    EventManager::LoseGame.Raise();
    EXPECT_FALSE(UI()->losePanel->losePanel->activeSelf());
    engine::Engine::Step();

    EXPECT_EQ(ActiveScene(), "A5");
    EXPECT_FALSE(before) << "the scene was loaded again";
    EXPECT_EQ(data.level, 5);
    EXPECT_EQ(data.levelLoop, 7);
    // Comparing the whole text catches a change to any field, not just the two counters.
    EXPECT_EQ(engine::Prefs::GetString("data"), storedText);
}

TEST_F(Flow, EveryGameOverEntersAFreshState) {
    PlayLevel();
    EventManager::GameOver.Raise(true);
    // Kept alive by this pointer, so the second state is sure to have another address.
    std::shared_ptr<State> first = Manager()->currentState;
    EventManager::GameOver.Raise(true);
    EXPECT_NE(Manager()->currentState, first);
    EXPECT_NE(dynamic_cast<GameManager_GameOverWin*>(Manager()->currentState.get()), nullptr);
}

TEST_F(Flow, DebuggerLoadsAPositionOfTheAListWhateverTheVariant) {
    data.aBVarient = ABVarient::Test4_Control;
    Load("C0");
    // The debugger counts levels from one, so 10 means position 9. The scene comes from the A list
    // although the record says Control.
    Manager()->LoadLevelFromDebugger(10);
    EXPECT_TRUE(Logged(engine::Log::TakeRecent(), "LoadLevelFromDebugger called"));
    EXPECT_EQ(Stored().level, 9);
    EXPECT_EQ(Stored().levelLoop, 9);
    engine::Engine::Step();
    EXPECT_EQ(ActiveScene(), "A9");
}

TEST_F(Flow, DebuggerCoinsShowOnTheCoinPanelAndStopAtTheTop) {
    struct Case {
        int before, after;
    };
    // The button adds 1000 coins. Ten below the largest int that sum would overflow, so the total
    // stops at the largest value instead.
    for (Case c : {Case{250, 1250}, Case{INT_MAX - 10, INT_MAX}}) {
        SetUp();
        data.coin = c.before;
        Load("A0");
        Manager()->AddCoinsFromDebugger();
        EXPECT_TRUE(Logged(engine::Log::TakeRecent(), "AddCoinsFromDebugger called"));
        EXPECT_EQ(data.coin, c.after);
        EXPECT_EQ(Stored().coin, c.after);
        // Read without another step, so the panel must have been refreshed within the call itself.
        EXPECT_EQ(UI()->currencyPanel->coinPanel->coinText->text, std::to_string(c.after));
        TearDown();
    }
}

} // namespace
