// The game with adverts and consent, played through the runner: whatever the services do, levels end and
// the game goes on; the dump shows the consent dialog, its answer and the adverts' state.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/HeadlessRunner.h"
#include "app/ReportCommand.h"
#include "content/Game.h"
#include "tests/support/BoundedRun.h"
#include "tests/support/SourceData.h"
#include "tests/support/TestWorld.h"

namespace {

using nlohmann::json;

struct Played {
    int status = -1;
    std::string out, err;
    std::vector<json> dumps;
    std::vector<json> events; // events.jsonl, as the report reads it
};

// The events of services that wait for consent: all but app analytics, which starts on its own, and the
// vibration and sound, which need none.
json ConsentGated(const auto& events) {
    json gated = json::array();
    for (const json& event : events)
        if (event["service"] != "app_analytics" && event["service"] != "haptics" &&
            event["service"] != "sound")
            gated.push_back(event);
    return gated;
}

// In a data folder of its own, or in `dataDir`, as a later launch on the same device.
Played Play(const std::vector<std::string>& services, const std::string& script, int autoplayLevels = 0,
            const std::string& dataDir = "") {
    testsupport::TempDir dir{"adverts"};
    app::HeadlessOptions options;
    options.dataDir = dataDir.empty() ? dir.str() : dataDir;
    options.services = services;
    options.autoplay = autoplayLevels > 0;
    options.levels = autoplayLevels;
    // Game time, far beyond what any of these runs needs: a run that hangs ends with exit 3.
    options.maxSeconds = 1000;
    if (!options.autoplay) options.scriptFile = "-";
    std::istringstream in(script);
    std::ostringstream out, err;
    auto start = [](const app::HeadlessOptions& o, std::string& error) {
        return content::StartGame({testsupport::SourceDataFolder(), o.levelFile}, error);
    };
    Played run;
    // A world of its own, as a new process would have.
    run.status = testsupport::RunBounded(options, start, in, out, err);
    run.out = out.str();
    run.err = err.str();
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] == '{') run.dumps.push_back(json::parse(line));
    std::ifstream log(std::filesystem::path(options.dataDir) / "events.jsonl");
    for (std::string line; std::getline(log, line);)
        run.events.push_back(json::parse(line));
    return run;
}

int Count(const std::vector<json>& events, const std::string& action, const std::string& adType) {
    int n = 0;
    for (const json& e : events)
        n += e["name"] == "ad" && e["params"]["action"] == action && e["params"]["adType"] == adType;
    return n;
}

TEST(Adverts, EveryLevelEndsAndTheGameGoesOnWhateverTheServicesDo) {
    const char* faults[] = {
        "ads.close_seconds=5",  "ads.fill=0",         "ads.display_fail=1", "ads.init_seconds=100000",
        "network.online=false", "consent.region=eea", "ads.fill=0.3"};
    for (const char* fault : faults) {
        Played run = Play({fault}, "", 6);
        EXPECT_EQ(run.status, 0) << fault << ": " << run.err;
        EXPECT_NE(run.out.find("autoplay: 6 levels, 6 won, 0 lost;"), std::string::npos) << fault << "\n"
                                                                                         << run.out;
    }
}

// An idle-time advert coming up over the level's end panel holds the end until it is closed: the level is
// counted once, as the record counts it.
TEST(Adverts, AutoplayCountsTheWinsTheRecordShows) {
    Played run = Play({"ads.idle_seconds=2"}, "", 8);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("covered by"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find(R"(autoplay: 8 levels, 8 won, 0 lost;)"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(R"("levelLoop":8,)"), std::string::npos) << run.out;
}

// The bound of a test's game: an advert that never closes stops the run, and the failure shows the game.
TEST(Adverts, AnAdvertThatNeverClosesStopsTheTestsRunWithItsState) {
    testsupport::TempDir dir{"stuck"};
    app::HeadlessOptions options;
    options.dataDir = dir.str();
    options.services = {"ads.close_seconds=3600"}; // the longest a setting allows
    options.autoplay = true;
    options.levels = 6;
    options.maxSeconds = 400;
    std::istringstream in;
    std::ostringstream out, err;
    auto start = [](const app::HeadlessOptions& o, std::string& error) {
        return content::StartGame({testsupport::SourceDataFolder(), o.levelFile}, error);
    };
    testing::TestPartResultArray failures;
    int status = 0;
    {
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        status = testsupport::RunBounded(options, start, in, out, err);
    }
    EXPECT_EQ(status, 3) << out.str();
    ASSERT_EQ(failures.size(), 1);
    const std::string message = failures.GetTestPartResult(0).message();
    EXPECT_NE(message.find("still going after 400 s of game time"), std::string::npos) << message;
    EXPECT_NE(message.find(R"("ads":)"), std::string::npos)
        << "the state names the advert showing: " << message;
}

TEST(Adverts, ANetworkThatNeverStartsShowsAndPaysNothing) {
    Played run = Play({"ads.init_seconds=100000"}, "", 6);
    EXPECT_NE(run.out.find("6 won"), std::string::npos) << run.out;
    for (const char* format : {"interstitial", "rewarded_video", "banner"})
        EXPECT_EQ(Count(run.events, "show", format) + Count(run.events, "request", format), 0) << format;
    for (const json& event : run.events)
        EXPECT_TRUE(event["name"] != "ad_impression" && event["name"] != "ad_revenue" &&
                    event["name"] != "purchase")
            << event.dump();
}

// Loads answered in the next frame, so none is left waiting at the end: every request the network took
// was filled, whatever the game asked again meanwhile.
TEST(Adverts, AFullyFilledRunReportsEveryRequestFilled) {
    testsupport::TempDir device{"device"};
    Played run = Play({"ads.load_seconds=0", "ads.close_seconds=1"}, "", 6, device.str());
    ASSERT_NE(run.out.find("6 won"), std::string::npos) << run.out;
    std::istringstream in;
    std::ostringstream out, err;
    ASSERT_EQ(app::RunReport({device.str(), {}, true, ""}, in, out, err), 0) << err.str();
    json figures = json::parse(out.str());
    ASSERT_EQ(figures["ads"].size(), 3u) << out.str();
    for (const json& format : figures["ads"]) {
        EXPECT_EQ(format["fillRate"], 1.0) << format.dump();
        EXPECT_GE(format["fills"], 1) << format.dump();
    }
}

TEST(Adverts, DefaultPlayShowsTheBannerAndClosableInterstitialsAfterCountedPlay) {
    // The ad manager's own 25 s delay: remote configuration's default of 15 s would leave the last level's
    // interstitial on screen when the run ends, and with it one load fewer. Eleven levels end one level
    // after the last interstitial is closed.
    Played run = Play({"remote.fetch=failure"}, "", 11);
    EXPECT_NE(run.out.find("11 won"), std::string::npos) << run.out;
    EXPECT_EQ(Count(run.events, "show", "banner"), 1);
    int shown = Count(run.events, "show", "interstitial");
    EXPECT_GE(shown, 1);
    // Each closed interstitial starts the next load.
    EXPECT_EQ(Count(run.events, "request", "interstitial"), shown + 1);
}

TEST(Adverts, UnfilledLoadsShowTheirRetriesAndNoAdvertEverComes) {
    Played run = Play({"ads.fill=0"}, "wait 40\ndump\n");
    ASSERT_EQ(run.dumps.size(), 1u) << run.err;
    const json& ads = run.dumps[0]["ads"];
    EXPECT_EQ(ads["sdk"], "ready");
    EXPECT_EQ(ads["interstitial"], "none");
    // Loads at about 1, 4, 9, 18 and 35 s have failed by 40 s.
    EXPECT_EQ(ads["interstitialRetries"], 5) << ads.dump();
    EXPECT_EQ(ads["rewardedRetries"], 5);
    EXPECT_EQ(ads["banner"], "none");
    EXPECT_EQ(run.dumps[0]["panels"]["ad"], false);
}

TEST(Adverts, ConsentDialogWaitsForItsAnswerAndTheDumpShowsIt) {
    Played run = Play({"consent.region=eea"}, "wait 3\ndump\ntap ConsentNoButton\nwait 3\ndump\n");
    ASSERT_EQ(run.dumps.size(), 2u) << run.err;
    const json& asked = run.dumps[0];
    EXPECT_EQ(asked["panels"]["consent"], true);
    EXPECT_EQ(asked["consent"].dump(), R"({"state":0,"verified":false})");
    EXPECT_EQ(asked["ads"]["sdk"], "off");
    std::string buttons = asked["buttons"].dump();
    EXPECT_NE(buttons.find("ConsentYesButton"), std::string::npos) << buttons;
    EXPECT_NE(buttons.find("ConsentNoButton"), std::string::npos) << buttons;
    const json& answered = run.dumps[1];
    EXPECT_EQ(answered["panels"]["consent"], false);
    EXPECT_EQ(answered["consent"].dump(), R"({"state":2,"verified":true})");
    EXPECT_EQ(answered["ads"]["sdk"], "ready");
    EXPECT_EQ(answered["ads"]["banner"], "shown");
    // The first dump's events are what was sent before: nothing that waits for consent had started.
    EXPECT_EQ(ConsentGated(asked["events"]), json::array());
    EXPECT_FALSE(answered["events"].empty());
}

TEST(Adverts, TheConsentAnswerIsKeptForLaterLaunchesAndManageDataReplacesIt) {
    testsupport::TempDir device{"device"};
    const std::vector<std::string> eea = {"consent.region=eea"};
    auto consentOf = [](const Played& run) {
        return run.dumps.empty() ? std::string("no dump: ") + run.err : run.dumps.back()["consent"].dump();
    };
    Played first = Play(eea, "wait 2\ntap ConsentYesButton\nwait 1\ndump\n", 0, device.str());
    EXPECT_EQ(consentOf(first), R"({"state":1,"verified":true})");

    Played later = Play(eea, "wait 1.5\ndump\n", 0, device.str());
    EXPECT_EQ(consentOf(later), R"({"state":1,"verified":true})") << "asked again";
    ASSERT_FALSE(later.dumps.empty());
    EXPECT_EQ(later.dumps[0]["panels"]["consent"], false);
    EXPECT_EQ(later.dumps[0]["ads"]["sdk"], "ready");

    Played managed = Play(
        eea,
        "wait 1\ntap SettingsButton\ntap ManageDataButton\nwait 0.5\ndump\ntap ConsentNoButton\nwait 1\n", 0,
        device.str());
    ASSERT_EQ(managed.dumps.size(), 1u) << managed.err;
    EXPECT_EQ(managed.dumps[0]["panels"]["consent"], true);
    EXPECT_EQ(managed.status, 0) << managed.err;

    Played after = Play(eea, "wait 1\ndump\n", 0, device.str());
    EXPECT_EQ(consentOf(after), R"({"state":2,"verified":true})") << "the new answer was not kept";
    ASSERT_FALSE(after.dumps.empty());
    EXPECT_EQ(after.dumps[0]["panels"]["consent"], false);
}

TEST(Adverts, APlayerMovingTheMouseOrTappingGetsNoIdleAdvertUntilLeftAlone) {
    // A move with no button held is over within its frame, as a quick tap in the window is.
    Played run = Play({"ads.idle_seconds=2"}, "wait 1.5\nmove 300 600\nwait 1.5\ntap OpenShopButton\n"
                                              "wait 1.5\nmove 320 620\nwait 1.5\ndump\nwait 4\ndump\n");
    ASSERT_EQ(run.dumps.size(), 2u) << run.err;
    EXPECT_EQ(run.dumps[0]["panels"]["shop"], true);
    EXPECT_EQ(run.dumps[0]["panels"]["ad"], false) << "an idle advert over a player in the shop";
    EXPECT_EQ(run.dumps[1]["panels"]["ad"], true);
}

TEST(Adverts, TapOnAButtonUnderAnAdvertIsRefusedNotPassedToTheAdvert) {
    // Left alone on the map, the player gets an idle-time interstitial over the play button.
    Played run =
        Play({"ads.idle_seconds=2"},
             "wait 4\ndump\ntap PlayButton\nwait 5\ntap AdCloseButton\nwait 1\ndump\ntap PlayButton\n");
    ASSERT_EQ(run.dumps.size(), 2u) << run.err;
    EXPECT_EQ(run.dumps[0]["panels"]["ad"], true);
    EXPECT_EQ(run.err, "stdin:3: tap: the button 'PlayButton' is covered by 'AdCreativeButton'\n");
    EXPECT_EQ(Count(run.events, "clicked", "interstitial"), 0);
    EXPECT_EQ(run.dumps[1]["panels"]["ad"], false);
    EXPECT_EQ(run.status, 1) << "a refused tap";
}

TEST(Adverts, UnansweredConsentHoldsTheGameAtItsFirstScreen) {
    // The fixed run's presses and drags, made where a player's finger would land: none reaches the game.
    Played run = Play({"consent.region=eea"}, "wait 1.5\ndump\npress 360 1080\nframes 2\nrelease 360 1080\n"
                                              "frames 2\ndrag-hero 1 0 0\nwait 3\ndump\n");
    ASSERT_EQ(run.dumps.size(), 2u) << run.err;
    const json& last = run.dumps.back();
    EXPECT_EQ(last["scene"], run.dumps.front()["scene"]);
    // Had PLAY been taken, the drag would have won the level.
    EXPECT_EQ(last["hero"], run.dumps.front()["hero"]) << "PLAY was pressed and the hero dragged";
    EXPECT_EQ(last["record"], run.dumps.front()["record"]);
    EXPECT_EQ(last["panels"]["consent"], true);
    EXPECT_EQ(last["consent"]["verified"], false);
    EXPECT_EQ(ConsentGated(run.events), json::array());
}

} // namespace
