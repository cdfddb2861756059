// Remote configuration: the first installed version, the interstitial delay in this launch and the next,
// the app analytics level events and their gate, remote values from outside, and a real HTTP fetch.
#include "sdk/FirebaseController.h"

#include <chrono>
#include <climits>
#include <thread>

#include "platform/services/RemoteDocument.h"
#include "sdk/ADManager.h"
#include "sdk/SDKManager.h"
#include "tests/sdk/SdkLaunch.h"
#include "tests/support/TinyHttpServer.h"

namespace {

namespace Prefs = engine::Prefs;
using Vessly::ADManager;
using Vessly::FirebaseController;

// Each test first calls Launch, which opens a fresh hub on the same data folder, and then
// StartSdk. Anything a test puts into Prefs or sets on the hub goes between the two calls, because
// Launch opens the storage and creates the hub, and the SDK objects work from them once they
// exist.
class RemoteConfig : public sdktest::SdkLaunch {
  protected:
    // The SDK objects of a launch: the ad manager reads the stored delay, the controller starts itself.
    void StartSdk() {
        Make<ADManager>("ADManager");
        Make<FirebaseController>("FirebaseController");
    }
};

// The cases differ in what storage holds before the controller first starts. With nothing stored,
// the running version 2.0.1 is recorded. A stored ad delay without a version marks an older
// installation, recorded as 1.56. A version already there, 1.40, is kept.
TEST_F(RemoteConfig, TheFirstInstalledVersionIsWrittenOnceAndReportedEveryLaunch) {
    struct Case {
        const char* before; // a key stored before the first launch with this controller
        const char* expected;
    };
    const Case cases[] = {{nullptr, "2.0.1"}, {"int_ad_delay", "1.56"}, {"first_installed_version", "1.40"}};
    for (const Case& c : cases) {
        // Deleting the store makes every case a new installation; it has to happen before Launch
        // opens the folder. The events are cleared too, since the fixture gathers them over all
        // launches and the count of two below is per case.
        std::filesystem::remove(PathOf("prefs.json"));
        events.clear();
        Launch({"app.version=2.0.1"});
        if (c.before && std::string(c.before) == "int_ad_delay") Prefs::SetInt("int_ad_delay", 20);
        if (c.before && std::string(c.before) == "first_installed_version")
            Prefs::SetString("first_installed_version", "1.40");
        StartSdk();
        Run(2);
        EXPECT_EQ(Prefs::GetString("first_installed_version"), c.expected) << (c.before ? c.before : "fresh");
        // The second launch runs a higher version on the same storage, so a controller that wrote
        // its version at every start would show 2.2.0 here.
        Launch({"app.version=2.2.0"});
        StartSdk();
        Run(2);
        EXPECT_EQ(Prefs::GetString("first_installed_version"), c.expected) << "an update keeps it";
        // The list spans both launches of this case, so index 1 is the report made after the
        // update.
        auto properties = Taken("app_analytics", "user_property");
        ASSERT_EQ(properties.size(), 2u) << "one a launch";
        EXPECT_EQ(sdktest::Json(properties[1]["params"]),
                  (sdktest::Json{{"name", "first_installed_version"}, {"value", c.expected}}));
    }
}

TEST_F(RemoteConfig, AnAbsentRemoteDelayBecomesTheDefault15NowAndOnTheNextLaunch) {
    Launch();
    StartSdk();
    EXPECT_EQ(ADManager::InterstitialDelay(), 25) << "the ad manager's own default until activation";
    // Half a second of waiting plus one second of fetching ends at 1.5 s. At 1.4 s the old delay
    // must still hold, and at 1.7 s the new one must be in force.
    Run(1.4);
    EXPECT_EQ(ADManager::InterstitialDelay(), 25) << "the fetch takes a second after the half-second wait";
    Run(0.3);
    EXPECT_EQ(ADManager::InterstitialDelay(), 15);
    EXPECT_EQ(Prefs::GetInt("app_open_ad_delay"), 60);

    // With the fetch failing, this launch receives no values at all, so a delay of 15 can only
    // have come from what the first launch stored. Three seconds is well past the 1.5 s a fetch
    // needs to finish.
    Launch({"remote.fetch=failure"});
    StartSdk();
    EXPECT_EQ(ADManager::InterstitialDelay(), 15) << "carried over in storage";
    Run(3);
    EXPECT_EQ(ADManager::InterstitialDelay(), 15) << "a failed fetch applies nothing";
    EXPECT_EQ(Prefs::GetInt("int_ad_delay"), 15);
}

TEST_F(RemoteConfig, LevelEventsWaitForTheSetUpAndUnavailableDependenciesSendNothing) {
    Launch();
    StartSdk();
    auto* sdk = Corvane::SDKManager::Instance();
    // The set-up wait is half a second: 0.4 s falls before its end and 0.7 s after it, though
    // still before the fetch would finish. Level events therefore depend on the set-up, not on the
    // remote values having arrived.
    Run(0.4);
    sdk->OnLevelStartedEvent(7);
    EXPECT_TRUE(Taken("app_analytics", "level_start").empty()) << "dropped, not queued";
    Run(0.3);
    ASSERT_TRUE(FirebaseController::Instance()->isFirebaseInitialized);
    // The same level is started again, so exactly one level_start below also proves that the
    // earlier call was not sent late.
    sdk->OnLevelStartedEvent(7);
    sdk->OnLevelCompletedEvent(7);
    // The level number is padded to four digits and longer numbers are left whole: 7 gives
    // Level-0007, 10000 gives Level-10000.
    sdk->OnLevelFailEvent(10000);
    auto starts = Taken("app_analytics", "level_start");
    auto ends = Taken("app_analytics", "level_end");
    ASSERT_EQ(starts.size(), 1u);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(starts[0]["params"], (sdktest::Json{{"level_name", "Level-0007"}}));
    EXPECT_EQ(ends[0]["params"], (sdktest::Json{{"level_name", "Level-0007"}, {"success", "true"}}));
    EXPECT_EQ(ends[1]["params"], (sdktest::Json{{"level_name", "Level-10000"}, {"success", "false"}}));

    // The Taken calls above have already drained the hub, so nothing from the first launch is left
    // for Launch to collect after this clear. Without that, the check for no app_analytics events
    // at all would see old ones.
    events.clear();
    Launch({"remote.dependencies=unavailable"});
    StartSdk();
    Run(3);
    Corvane::SDKManager::Instance()->OnLevelStartedEvent(1);
    EXPECT_FALSE(FirebaseController::Instance()->isFirebaseInitialized);
    EXPECT_TRUE(Taken("app_analytics").empty());
    EXPECT_EQ(ADManager::InterstitialDelay(), 25) << "the ad manager's own default stays";
}

// Remote values come from outside: out of range, of the wrong type, or no document at all.
TEST_F(RemoteConfig, RemoteValuesFromOutsideAreClampedOrIgnoredWithOneLine) {
    struct Case {
        const char* document;
        int delay;
        const char* line; // the one log line expected, or none
    };
    // Whole numbers are accepted as numbers or as text, and those out of range are moved to the
    // nearest limit, even when they do not fit 64 bits. Values that are not whole numbers, and
    // documents that are not objects, leave the stored 30 in place.
    const Case cases[] = {
        {R"({"int_ad_delay_android": 40})", 40, nullptr},
        {R"({"int_ad_delay_android": "40"})", 40, nullptr},
        {R"({"int_ad_delay_android": 99999999999})", INT_MAX, "outside 0 to 2147483647; 2147483647 is used"},
        {R"({"int_ad_delay_android": 18446744073709551615})", INT_MAX, "is outside 0 to 2147483647"},
        {R"({"int_ad_delay_android": "-99999999999999999999999"})", 0,
         "is outside 0 to 2147483647; 0 is used"},
        {R"({"int_ad_delay_android": -5})", 0, "-5 is outside 0 to 2147483647; 0 is used"},
        {R"({"int_ad_delay_android": "abc"})", 30,
         "\"abc\" is not a whole number; the last good value stays"},
        {R"({"int_ad_delay_android": 12.5})", 30, "not a whole number"},
        {R"({"int_ad_delay_android": [20]})", 30, "not a whole number"},
        {R"([20])", 30, "remote values: expected a JSON object, found array; the last good values stay"},
        {R"({"int_ad_delay_android": )", 30, "remote values: not JSON"},
    };
    for (const Case& c : cases) {
        WriteFile("remote.json", c.document);
        Launch({"remote.values=" + PathOf("remote.json")});
        // The seed of 30 differs from both defaults, 25 and 15, so finding it afterwards shows
        // that a bad value left the stored one alone instead of falling back to a default.
        Prefs::SetInt("int_ad_delay", 30);
        StartSdk();
        Run(2);
        EXPECT_EQ(ADManager::InterstitialDelay(), c.delay) << c.document;
        EXPECT_EQ(Prefs::GetInt("int_ad_delay"), c.delay) << c.document;
        // Reading the log also empties it, so the lines are taken once per case and kept for the
        // checks below.
        auto lines = LinesWith("remote");
        if (!c.line) {
            // The message after the check is built only when the check fails, which means there is
            // at least one line; front() is not reached on an empty list.
            EXPECT_TRUE(lines.empty()) << c.document << ": " << lines.front();
            continue;
        }
        ASSERT_EQ(lines.size(), 1u) << c.document;
        EXPECT_NE(lines[0].find(c.line), std::string::npos) << lines[0];
    }
}

// Steps frames until the delay is `wanted` or five seconds of wall time have passed: the download runs
// off the main thread.
bool RunUntilDelay(int wanted, const std::function<void(double)>& run) {
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (ADManager::InterstitialDelay() != wanted && std::chrono::steady_clock::now() < give_up) {
        run(0.1);
        // Frames advance engine time almost without using real time. The pause gives the download
        // thread a chance to finish before the loop runs through its frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The delay is read again instead of reporting why the loop stopped, so a value that arrives
    // in the very last step still counts.
    return ADManager::InterstitialDelay() == wanted;
}

TEST_F(RemoteConfig, ValuesServedOverHttpChangeTheDelayNowAndNextLaunchAndOutliveTheServer) {
    // The server is held by pointer so that it can be shut down in the middle of the test; its
    // address is copied out because it is needed after that.
    auto server = std::make_unique<testsupport::TinyHttpServer>(
        R"({"int_ad_delay_android": 42, "app_open_ad_delay": 90})");
    const std::string url = server->Url();
    auto run = [this](double seconds) { Run(seconds); };
    Launch({"remote.url=" + url});
    StartSdk();
    ASSERT_TRUE(RunUntilDelay(42, run)) << "delay " << ADManager::InterstitialDelay();
    EXPECT_EQ(Prefs::GetInt("app_open_ad_delay"), 90);
    EXPECT_EQ(server->Requests(), 1);

    Launch({"remote.url=" + url});
    StartSdk();
    EXPECT_EQ(ADManager::InterstitialDelay(), 42) << "the next launch starts with it";
    Run(3);
    // The count is still the one request of the first launch: the second launch used the same
    // address but answered from the values it had kept.
    EXPECT_EQ(server->Requests(), 1) << "within the hour the kept values answer";
    EXPECT_TRUE(LinesWith("remote").empty());

    server.reset();
    Launch({"remote.url=" + url});
    // The clock is fixed at one hour and one second from now, just past the 3600 s for which kept
    // values answer, so this launch has to fetch again. It must be set after Launch, which creates
    // the hub, and before StartSdk.
    double later =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count() + 3601;
    hub->App().SetWallClock([later] { return later; });
    StartSdk();
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The failed connection is noticed off the main thread, so frames are run until the status
    // leaves Pending, with five real seconds as the limit.
    while (hub->App().LastFetchStatus() == services::FetchStatus::Pending &&
           std::chrono::steady_clock::now() < give_up)
        Run(0.1);
    EXPECT_EQ(hub->App().LastFetchStatus(), services::FetchStatus::Failure)
        << "an hour on, the server is gone";
    auto lines = LinesWith("the last good values stay");
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(ADManager::InterstitialDelay(), 42);
    EXPECT_EQ(hub->App().Value(FirebaseController::kAdDelayKey), 42) << "the last good values stay active";
}

TEST_F(RemoteConfig, ASilentServerRunsTheFetchIntoItsTimeout) {
    testsupport::TinyHttpServer silent("", 0);
    std::string text, error;
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(services::FetchRemoteDocument(silent.Url(), 0.3, &text, &error));
    // Three seconds is a loose bound on a 0.3 s timeout: it leaves room for a slow machine but
    // still catches a call that waits without limit.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(error.rfind(silent.Url() + ": ", 0), 0u) << error;
    // Leaving off the first letter accepts both "Timed out" and "timed out".
    EXPECT_NE(error.find("imed out"), std::string::npos) << error;

    testsupport::TinyHttpServer failing("{}", 500);
    EXPECT_FALSE(services::FetchRemoteDocument(failing.Url(), 2, &text, &error));
    EXPECT_NE(error.find("500"), std::string::npos) << error;
    EXPECT_FALSE(services::FetchRemoteDocument("ftp://127.0.0.1/x", 2, &text, &error))
        << "only files and http(s)";
    // An endless file ends with a line, not with all the memory there is.
    EXPECT_FALSE(services::FetchRemoteDocument("file:///dev/zero", 2, &text, &error));
    EXPECT_EQ(error.rfind("/dev/zero: larger than", 0), 0u) << error;
}

} // namespace
