// The user-interface root: the level label, the play button and the review prompt.
#include <gtest/gtest.h>

#include <string>

#include "core/EventManager.h"
#include "flow/FlowEvents.h"
#include "flow/GameManager.h"
#include "flow/UIManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Text.h"
#include "tests/support/TestWorld.h"
#include "ui/RequestStoreReview.h"

namespace {

// These tests build a UIManager with a level label and a review prompt, next to a GameManager that
// hands it the level data. They then raise events or call its button methods and look at the
// label, the prompt's panel, the log and the stored preferences. The prompt depends on the stored
// "requestReview" value, so preferences are wiped before and after a test.
class Interface : public ::testing::Test {
  protected:
    Connections kept_; // the test's own subscriptions
    testsupport::TestWorld world_;
    void SetUp() override {
        engine::Prefs::DeleteAll();
        ui = engine::CreateObject("UI")->AddComponent<UIManager>();
        ui->levelText = engine::CreateObject("LevelText", ui->transform())->AddComponent<engine::Text>();
        auto* review = engine::CreateObject("Review", ui->transform())->AddComponent<RequestStoreReview>();
        review->android_panel = engine::CreateObject("ReviewContent", review->transform());
        review->android_panel->SetActive(false);
        ui->reviewRequest = review;
        engine::Engine::BeginBuild();
        engine::GameObject* managerObject = engine::CreateObject("GameManager");
        gm = managerObject->AddComponent<GameManager>();
        gm->sceneType = SceneType::Main;
        gm->gameData = &data;
        engine::Engine::EndBuild(managerObject);
        engine::Log::TakeRecent();
    }
    // Together with the wipe in SetUp this keeps an answer stored by one test from deciding
    // whether the prompt opens in another.
    void TearDown() override { engine::Prefs::DeleteAll(); }

    GameData data;
    UIManager* ui = nullptr;
    GameManager* gm = nullptr;
};

TEST_F(Interface, LevelLabelShowsTheLevelNumber) {
    struct Case {
        int levelLoop;
        std::string label;
    };
    // The label shows levelLoop + 1, so 0 reads as 1 and 149 as 150. It does not use data.level,
    // which the test leaves alone.
    for (const Case& c : {Case{0, "关卡------ 1"}, Case{149, "关卡------ 150"}}) {
        data.levelLoop = c.levelLoop;
        EventManager::SetVariable.Raise(gm);
        EXPECT_EQ(ui->levelText->text, c.label);
    }
}

TEST_F(Interface, PlayButtonRaisesPlayGame) {
    int probe = 0, plays = 0;
    kept_ += EventManager::PlayGame.Connect(&probe, [&] { ++plays; });
    ui->PLAYGAME();
    EXPECT_EQ(plays, 1);
}

TEST_F(Interface, ReviewPromptOpensUntilThePlayerHasAnswered) {
    struct Case {
        int stored; // -1: never written
        bool opens;
    };
    // A missing value and a stored 0 both count as unanswered; a stored 1 keeps the prompt shut.
    for (Case c : {Case{-1, true}, Case{0, true}, Case{1, false}}) {
        engine::Prefs::DeleteAll();
        if (c.stored >= 0) engine::Prefs::SetInt("requestReview", c.stored);
        // The case before may have left the panel open, which would make the last case look as if
        // it had opened.
        ui->reviewRequest->android_panel->SetActive(false);
        ui->ShowReviewPopup();
        EXPECT_EQ(ui->reviewRequest->android_panel->activeSelf(), c.opens) << "stored " << c.stored;
    }
}

TEST_F(Interface, ReviewPromptLeftOpenClosesAtTheLevelsEndAndIsOfferedAgain) {
    // The second pass relies on the first: the prompt must open again after GameOver has closed
    // it, for a win and for a loss alike.
    for (bool win : {true, false}) {
        ui->ShowReviewPopup();
        ASSERT_TRUE(ui->reviewRequest->IsOpen());
        EventManager::GameOver.Raise(win);
        EXPECT_FALSE(ui->reviewRequest->IsOpen())
            << "it would stand over the " << (win ? "win" : "lose") << " panel's buttons";
        EXPECT_EQ(engine::Prefs::GetInt("requestReview", 0), 0) << "nothing was answered";
    }
}

TEST_F(Interface, ExampleButtonLogs) {
    ui->Example_ExampleButton();
    EXPECT_EQ(engine::Log::TakeRecent(), std::vector<std::string>{"Example"});
}

} // namespace
