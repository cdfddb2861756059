// The win and lose panels: what they show, and where their buttons lead.
#include <gtest/gtest.h>

#include <string>

#include "tests/flow/FlowScenes.h"

namespace {

// Counts the confirming events apart from the scene changes, because a level can reload without
// either event being raised.
class Panels : public flowtest::FlowScenes {
  protected:
    Connections kept_; // the test's own subscriptions
    // The settings are written after the base set-up and before a test loads its scene. The
    // counters are not reset here, so a test that calls this again should not rely on them.
    void SetUp() override {
        FlowScenes::SetUp();
        data.aBVarient = ABVarient::Test4_A;
        kept_ += EventManager::LoseGame.Connect(&probe, [this] { ++loseGames; });
        kept_ += EventManager::WinGame.Connect(&probe, [this] { ++winGames; });
    }

    // Asked for anew at each call, because a reload replaces the scene's objects and a kept
    // pointer would outlive its panel.
    GG_UI_LosePanel* LosePanel() { return UI()->losePanel.get(); }

    int probe = 0;
    int loseGames = 0;
    int winGames = 0;
};

// The body calls SetUp and TearDown for each value on top of the runner's own calls, so both must
// bear being run twice in a row.
TEST_F(Panels, RetryButtonShowsOnlyWhenTheSaveAllowsIt) {
    for (bool allowed : {false, true}) {
        SetUp();
        data.retryButton = allowed;
        Load("A0");
        EXPECT_EQ(LosePanel()->retryButton->activeSelf(), allowed);
        TearDown();
    }
}

// Retry is not an answer to the loss: LoseGame is never raised, and level 4 with loop count 9
// stays as it was both in memory and in storage.
TEST_F(Panels, RetryReloadsTheLevelWithoutConfirmingTheLoss) {
    data.level = 4;
    data.levelLoop = 9;
    data.retryButton = true;
    Load("A4");
    // The scene has the same name before and after, so its name alone would not prove a reload.
    // This reference turning false does.
    engine::Ref<GameManager> before = Manager();
    EventManager::GameOver.Raise(false);
    ASSERT_TRUE(LosePanel()->losePanel->activeSelf());
    // Taken after the loss, so that only a write made by the retry itself would show as a
    // difference.
    std::string storedBefore = engine::Prefs::GetString("data");

    LosePanel()->RestartLevel();
    engine::Engine::Step();
    EXPECT_EQ(ActiveScene(), "A4");
    EXPECT_FALSE(before);
    EXPECT_EQ(loseGames, 0);
    EXPECT_EQ(data.level, 4);
    EXPECT_EQ(data.levelLoop, 9);
    EXPECT_EQ(engine::Prefs::GetString("data"), storedBefore);
}

// Unlike a retry, this raises LoseGame once and closes the panel at once. The level comes back on
// the next step.
TEST_F(Panels, GoOnConfirmsTheLossAndReloadsTheLevel) {
    data.level = 4;
    Load("A4");
    EventManager::GameOver.Raise(false);
    LosePanel()->LoseGame();
    EXPECT_EQ(loseGames, 1);
    EXPECT_FALSE(LosePanel()->losePanel->activeSelf());
    engine::Engine::Step();
    EXPECT_EQ(ActiveScene(), "A4");
}

// The panel can be switched directly, with no game over raised before it.
TEST_F(Panels, OpenCloseSwitchesTheLosePanel) {
    Load("A0");
    LosePanel()->OpenClosePanel(true);
    EXPECT_TRUE(LosePanel()->losePanel->activeSelf());
    LosePanel()->OpenClosePanel(false);
    EXPECT_FALSE(LosePanel()->losePanel->activeSelf());
}

// The button hides the panel and raises WinGame within the call, while the move from A0 to A1
// takes the next step.
TEST_F(Panels, WinButtonConfirmsTheWinAndTheNextLevelLoads) {
    Load("A0");
    GG_UI_WinPanel* win = UI()->winPanel.get();
    win->SetActive(true);
    EXPECT_TRUE(win->winPanel->activeSelf());
    // Read after the load and just before the press, so any coins added by the button would show.
    int coins = data.coin;
    win->WinGame();
    EXPECT_EQ(winGames, 1);
    EXPECT_EQ(data.coin, coins) << "the win panel pays nothing";
    EXPECT_FALSE(win->winPanel->activeSelf());
    engine::Engine::Step();
    EXPECT_EQ(ActiveScene(), "A1");
}

} // namespace
