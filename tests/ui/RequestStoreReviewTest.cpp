// The rate prompt: offered at the 11th, 21st, ... level start of an installation, never again once the
// player rated or said no thanks, again after "later".
#include <gtest/gtest.h>

#include "tests/support/PlayedLevel.h"
#include "ui/RequestStoreReview.h"

namespace {

class RatePrompt : public testsupport::PlayedLevel {
  protected:
    // Launches with `starts` level starts counted before this one.
    void LaunchAfter(int starts) {
        OpenStorage();
        engine::Prefs::SetInt("LevelAttempts", starts);
        ASSERT_TRUE(engine::Prefs::Save());
        Launch();
    }
    static bool Open() { return engine::FindObjectOfType<RequestStoreReview>()->IsOpen(); }
};

TEST_F(RatePrompt, OpensAtTheEleventhStartOnly) {
    for (int start : {10, 11, 12, 21}) {
        SCOPED_TRACE("level start " + std::to_string(start));
        LaunchAfter(start - 1);
        EXPECT_EQ(Open(), start == 11 || start == 21);
        EXPECT_EQ(Pressable("RateSubmitButton") != nullptr, Open());
        world_.Renew();
    }
}

TEST_F(RatePrompt, LaterOffersItAgainAndAnAnswerIsFinal) {
    struct Case {
        const char* button;
        bool again;
    };
    for (const Case& c : {Case{"RateCancelButton", true}, Case{"RateNoThanksButton", false},
                          Case{"RateSubmitButton", false}}) {
        SCOPED_TRACE(c.button);
        LaunchAfter(10);
        ASSERT_TRUE(Tap(c.button));
        EXPECT_FALSE(Open());
        std::vector<std::string> opened = EventNames("browser");
        EXPECT_EQ(opened.size(), std::string(c.button) == "RateSubmitButton" ? 1u : 0u) << "the store page";
        engine::Prefs::Save();
        world_.Renew();
        LaunchAfter(20);
        EXPECT_EQ(Open(), c.again);
        world_.Renew();
        std::filesystem::remove(dir / "prefs.json");
    }
}

} // namespace
