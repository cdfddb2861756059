// The native rate dialog: shown a second after it is asked for, only online and until the player rated or
// declined; a remind answer stores nothing.
#include <gtest/gtest.h>

#include "platform/engine/Application.h"
#include "tests/support/PlayedLevel.h"
#include "ui/RatePopUpAndroid.h"

namespace {

// Follows the native rate dialog in a launched level from the request through the one second delay
// to the answer and what it stores. Answer steps twice before returning, so a test reads the
// stored value and the browser events after the answer has been handled. Rated gives 0 for a
// missing key too, which is why the offline test asks HasKey instead.
class NativeRate : public testsupport::PlayedLevel {
  protected:
    static services::RateDialog& Dialog() { return Corvane::SdkServices::Get()->Rate(); }
    static int Rated() { return engine::Prefs::GetInt(RatePopUpAndroid::kRatedKey, 0); }
    static void Answer(services::RateAnswer answer) {
        Dialog().Answer(answer);
        Step();
        Step();
    }
};

TEST_F(NativeRate, ShownASecondLaterUntilRatedOrDeclined) {
    Launch();
    RatePopUpAndroid::RequestStoreReview();
    Wait(0.9f);
    EXPECT_FALSE(Dialog().IsShown());
    // 0.9 + 0.2 = 1.1 seconds, just past the delay.
    Wait(0.2f);
    ASSERT_TRUE(Dialog().IsShown());
    EXPECT_EQ(Dialog().Title(), "Rate Floorfall");

    Answer(services::RateAnswer::REMIND);
    EXPECT_EQ(Rated(), 0) << "remind may ask again";
    RatePopUpAndroid::RequestStoreReview();
    Wait(1.1f);
    ASSERT_TRUE(Dialog().IsShown());
    // Takes the events recorded so far, so the browser count below belongs to this answer alone.
    Events();
    Answer(services::RateAnswer::RATED);
    EXPECT_EQ(Rated(), 1);
    EXPECT_EQ(EventNames("browser").size(), 1u) << "rate opens the store page";

    RatePopUpAndroid::RequestStoreReview();
    Wait(1.1f);
    EXPECT_FALSE(Dialog().IsShown());
}

TEST_F(NativeRate, OfflineNothingIsShownOrStored) {
    Launch();
    engine::Application::SetInternetReachability(engine::Application::NetworkReachability::NotReachable);
    RatePopUpAndroid::RequestStoreReview();
    Wait(1.5f);
    EXPECT_FALSE(Dialog().IsShown());
    EXPECT_FALSE(engine::Prefs::HasKey(RatePopUpAndroid::kRatedKey));
}

} // namespace
