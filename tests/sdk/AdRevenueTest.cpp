// Ad revenue: every paid impression goes to attribution; to app analytics only from 0 up and once remote
// configuration is ready. The attribution SDK starts once.
#include "sdk/AdRevenueTracker.h"

#include <algorithm>

#include "platform/engine/Json.h"
#include "sdk/AppsFlyerAnalytics.h"
#include "sdk/FirebaseController.h"
#include "tests/sdk/SdkLaunch.h"

namespace {

using Vessly::AdRevenueTracker;

// Raises revenuePaid by hand on the ad formats and reads what reaches the two recorded channels,
// "attribution" and "app_analytics". AdRevenueTracker is subscribed before the network is
// initialised, and from then on passes a payment to attribution; a purchase for app analytics also
// needs a revenue of 0 or more and a FirebaseController that has finished its set-up. The second
// test leaves payments aside and follows the attribution component through its start and one
// event.
class AdRevenue : public sdktest::SdkLaunch {};

// Unit and revenue vary while the network name is fixed; "House" comes back as "network" in
// attribution and as "networkName" in app analytics.
services::AdDetails Paid(const std::string& unit, double revenue) {
    return {unit, "House", "", revenue};
}

TEST_F(AdRevenue, ZeroGoesToBothServicesMinusOneOnlyToAttributionNothingBeforeRemoteConfig) {
    Launch();
    auto* attribution = Make<Vessly::AppsFlyerAnalytics>("AppsFlyerAnalytics");
    Make<Vessly::FirebaseController>("FirebaseController");
    AdRevenueTracker::Initialize();
    // The repeated call must add no second handler, or a payment would be reported twice.
    AdRevenueTracker::Initialize();
    auto& ads = hub->Ads();
    for (auto* paid :
         {&ads.interstitial.revenuePaid, &ads.banner.revenuePaid, &ads.rewarded.revenuePaid,
          &ads.crossPromo.revenuePaid, &ads.mrec.revenuePaid, &ads.rewardedInterstitial.revenuePaid})
        EXPECT_EQ(paid->Count(), 1u) << "six formats, subscribed once";
    ads.Initialize();
    Run(0.3);
    const std::string unit = hub->Settings().adsInterstitialUnit;
    ads.interstitial.revenuePaid.Raise(unit, Paid(unit, 0));
    EXPECT_EQ(Taken("attribution", "ad_revenue").size(), 1u) << "forwarded from application start";
    EXPECT_TRUE(Taken("app_analytics", "purchase").empty()) << "remote configuration is not ready yet";

    // 0.3 + 0.4 = 0.7 s, past the controller's set-up, which the first 0.3 s fell short of.
    Run(0.4);
    ASSERT_TRUE(Vessly::FirebaseController::Instance()->isFirebaseInitialized);
    ads.interstitial.revenuePaid.Raise(unit, Paid(unit, 0));
    ads.rewarded.revenuePaid.Raise(unit, Paid(unit, -1));
    ads.mrec.revenuePaid.Raise("00000000000000aa", Paid("00000000000000aa", 0.25));
    // Taken hands back all that has been gathered so far. Index 0 is thus the payment made before
    // the set-up, followed by 0, -1 and 0.25, which makes four; the purchases hold just the later
    // 0 and 0.25.
    auto revenue = Taken("attribution", "ad_revenue");
    auto purchases = Taken("app_analytics", "purchase");
    ASSERT_EQ(revenue.size(), 4u);
    ASSERT_EQ(purchases.size(), 2u) << "revenue 0 and 0.25; -1 only in attribution";
    EXPECT_EQ(
        engine::Json::Dump(revenue[1]["params"]),
        R"({"network":"House","mediation":"Applovin","revenue":0.0,"currency":"USD","adUnitIdentifier":"0000000000001a01","location":"US"})");
    EXPECT_EQ(revenue[2]["params"]["revenue"], -1.0);
    EXPECT_EQ(
        engine::Json::Dump(purchases[0]["params"]),
        R"({"value":0.0,"currency":"USD","location":"US","networkName":"House","adUnitIdentifier":"0000000000001a01"})");
    EXPECT_EQ(purchases[1]["params"]["value"], 0.25);
    EXPECT_FALSE(attribution->HasInitialized) << "revenue flows before the attribution SDK starts";
}

TEST_F(AdRevenue, TheAttributionSdkStartsOnceAndLogsItsRequestResponse) {
    Launch();
    auto* attribution = Make<Vessly::AppsFlyerAnalytics>("AppsFlyerAnalytics");
    attribution->devKey = "house-dev-key";
    attribution->appID = "floorfall";
    attribution->Initialize();
    // The second call must neither start the SDK again nor log again, as the counts of 1 below
    // check.
    attribution->Initialize();
    EXPECT_TRUE(attribution->HasInitialized);
    Run(0.1);
    EXPECT_EQ(Taken("attribution", "start").size(), 1u);
    auto lines = engine::Log::TakeRecent();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[Appsflyer] Init complete"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "AppsFlyerOnRequestResponse status code 200"), 1);

    attribution->SendEvent("tower_bought", {{"look", "Gold"}, {"price", 250}, {"first", true}});
    auto sent = Taken("attribution", "event");
    ASSERT_EQ(sent.size(), 1u);
    // Values are sent as strings, 250 as "250" and true as "true", and the keys come out in
    // alphabetical order, not in that of the call.
    EXPECT_EQ(engine::Json::Dump(sent[0]["params"]),
              R"({"name":"tower_bought","params":{"first":"true","look":"Gold","price":"250"}})");
}

} // namespace
