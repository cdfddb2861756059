// The services together: the event log, game analytics, social, consent, and the hub opened from a data
// folder.
#include "platform/services/Services.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform/engine/Json.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"
#include "tests/support/TestWorld.h"

using services::AdAction;
using services::AdErrorKind;
using services::AdType;
using services::ProgressionStatus;

namespace {

// The creatives come from the source tree itself, so a change to data/ads that the loader refuses
// makes the tests that open this folder fail.
const std::string kShippedAds = std::string(FLOORFALL_SOURCE_DIR) + "/data/ads";

// A file that cannot be opened gives no lines, the same as an empty one. A count of 0 therefore
// does not tell whether the file exists.
std::vector<std::string> LinesOf(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

// The stream is a temporary that is destroyed at the end of the statement, which flushes and
// closes the file before the caller has it read. An existing file is replaced, and binary mode
// keeps the bytes as given.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// One fixture under several suite names: the aliases below only change what the test runner
// prints. Inside this file the plain names EventLog and Services mean this fixture, so the tests
// must write services::EventLog and services::Services for the real classes.
class QuietLog : public ::testing::Test {
  protected:
    testsupport::TestWorld world_; // its log is quiet
};

using EventLog = QuietLog;
using Analytics = QuietLog;
using Consent = QuietLog;
using Social = QuietLog;
using Services = QuietLog;

} // namespace

TEST_F(EventLog, AppendsOneFlushedLinePerRecordAcrossRuns) {
    testsupport::TempDir dir("events");
    auto path = dir.path() / "events.jsonl";
    // A quarter of a second has an exact binary form, so the milliseconds come out as 250 with no
    // rounding to allow for.
    auto wall = [] { return 1798120020.25; }; // 2026-12-24 13:47:00.250 UTC
    {
        // The inner block destroys the first log before the second opens the same path, as one run
        // ends before the next begins.
        services::EventLog first;
        first.SetWallClock(wall);
        first.AppendTo(path.string());
        first.SetClock(1.5);
        first.Record("game_analytics", "progression", {{"status", "start"}, {"progression", "Level-0001"}});
        EXPECT_EQ(LinesOf(path).size(), 0u) << "written once a frame";
        first.Flush();
        EXPECT_EQ(LinesOf(path).size(), 1u) << "readable while the game still runs";
    }
    services::EventLog second;
    second.SetWallClock(wall);
    second.AppendTo(path.string());
    // The second log is never given a clock, so its line carries time 0.0, while its seq is 2
    // because the file already ends with seq 1.
    second.Record("social", "app_activation", nlohmann::ordered_json::object());
    second.Flush();
    EXPECT_EQ(
        LinesOf(path),
        (std::vector<std::string>{
            R"({"seq":1,"time":1.5,"utc":"2026-12-24T13:47:00.250Z","service":"game_analytics","name":"progression","params":{"status":"start","progression":"Level-0001"}})",
            R"({"seq":2,"time":0.0,"utc":"2026-12-24T13:47:00.250Z","service":"social","name":"app_activation","params":{}})"}))
        << "seq counts on from the file's last line";
    // What is taken holds only this log's own record, not the one the first log left in the file,
    // and it has no seq, time or utc: those three belong to the written line.
    EXPECT_EQ(engine::Json::Dump(second.TakeEvents()),
              R"([{"service":"social","name":"app_activation","params":{}}])");
    EXPECT_EQ(second.TakeEvents().size(), 0u) << "taken once";
}

TEST_F(EventLog, ARunThatNeverTakesKeepsNothingInMemoryButWritesEveryLine) {
    testsupport::TempDir dir("events");
    auto path = dir.path() / "events.jsonl";
    services::EventLog log;
    log.AppendTo(path.string());
    log.Record("sound", "press", nlohmann::ordered_json::object());
    // The press recorded above is dropped from memory by this call, but it is still owed to the
    // file. That gives 1 + 1000 = 1001 lines, the last with seq 1001.
    log.KeepForTaking(false);
    for (int i = 0; i < 1000; ++i)
        log.Record("haptics", "preset", {{"name", "light\"quoted\""}});
    log.Flush();
    EXPECT_EQ(log.TakeEvents().size(), 0u) << "what was kept before is dropped too";
    auto lines = LinesOf(path);
    ASSERT_EQ(lines.size(), 1001u);
    EXPECT_NE(lines.back().find(R"("seq":1001,)"), std::string::npos) << lines.back();
    // The name contains quotation marks, so the search text has a backslash before each. An
    // unescaped name would break the line as JSON and would not be found.
    EXPECT_NE(lines.back().find(R"("params":{"name":"light\"quoted\""}})"), std::string::npos)
        << lines.back();
    log.KeepForTaking(true);
    log.Record("sound", "press", nlohmann::ordered_json::object());
    EXPECT_EQ(log.TakeEvents().size(), 1u) << "kept again once someone takes";
}

TEST_F(EventLog, AFileThatCannotBeWrittenIsReportedOnceAndTheRecordsStay) {
    testsupport::TempDir dir("events");
    // Two ways to fail: a path in a folder that does not exist cannot be opened, while /dev/full
    // opens normally and refuses the data when it is written. The log has to notice both.
    for (std::string path : {(dir.path() / "missing" / "events.jsonl").string(), std::string("/dev/full")}) {
        services::EventLog log;
        log.AppendTo(path);
        for (int i = 0; i < 3; ++i) {
            log.Record("social", "app_activation", nlohmann::ordered_json::object());
            log.Flush();
        }
        // Three records and three flushes must leave one line between them, so a failing disk does
        // not fill the log with a message a frame. The records stay in memory for TakeEvents all
        // the same.
        auto lines = engine::Log::TakeRecent();
        ASSERT_EQ(lines.size(), 1u) << path;
        // A search with rfind that may only match at position 0 is a test for a prefix. Just the
        // path and the colon are fixed here, not the reason that follows.
        EXPECT_EQ(lines[0].rfind(path + ": ", 0), 0u) << lines[0];
        EXPECT_EQ(log.TakeEvents().size(), 3u) << path;
    }
}

TEST_F(Analytics, RecordsCarryTheFixedNamesAndParams) {
    services::EventLog log;
    services::AnalyticsService analytics(log);
    analytics.RecordProgression(ProgressionStatus::Start, "Level-0001");
    EXPECT_EQ(log.TakeEvents().size(), 0u) << "nothing is sent before initialising";

    // The record made before this call is lost, not held back: if initialising sent it after all,
    // the list below would have eight events in place of seven.
    analytics.Initialize();
    analytics.RecordProgression(ProgressionStatus::Start, "Level-0001");
    // The type of the last argument decides its meaning: the number 40 becomes the score, while
    // the text "C" in the next call becomes a third part of the name. The parts are joined with
    // colons, and a score appears only when one is passed.
    analytics.RecordProgression(ProgressionStatus::Complete, "World", "Level-0002", 40);
    analytics.RecordProgression(ProgressionStatus::Fail, "A", "B", "C");
    analytics.RecordAd(AdAction::Request, AdType::Banner, "Mediation", "000000000000ba01");
    analytics.RecordAd(AdAction::FailedShow, AdType::Interstitial, "Mediation", "0000000000001a01",
                       AdErrorKind::NoFill);
    // Ending the session adds a record but does not shut the service: the ad recorded after it
    // must still appear, behind session_end.
    analytics.EndSession();
    analytics.RecordAd(AdAction::RewardReceived, AdType::RewardedVideo, "Mediation", "000000000000de01");
    const char* expected[] = {
        R"({"service":"game_analytics","name":"progression","params":{"status":"start","progression":"Level-0001"}})",
        R"({"service":"game_analytics","name":"progression","params":{"status":"complete","progression":"World:Level-0002","score":40}})",
        R"({"service":"game_analytics","name":"progression","params":{"status":"fail","progression":"A:B:C"}})",
        R"({"service":"game_analytics","name":"ad","params":{"action":"request","adType":"banner","network":"Mediation","placement":"000000000000ba01"}})",
        R"({"service":"game_analytics","name":"ad","params":{"action":"failed_show","adType":"interstitial","network":"Mediation","placement":"0000000000001a01","errorKind":"no_fill"}})",
        R"({"service":"game_analytics","name":"session_end","params":{}})",
        R"({"service":"game_analytics","name":"ad","params":{"action":"reward_received","adType":"rewarded_video","network":"Mediation","placement":"000000000000de01"}})",
    };
    auto events = log.TakeEvents();
    // The sizes must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(events.size(), std::size(expected));
    for (std::size_t i = 0; i < events.size(); ++i)
        EXPECT_EQ(engine::Json::Dump(events[i]), expected[i]);
}

TEST_F(Analytics, EveryEnumHasItsRecordedName) {
    // The names of all four enums are gathered in one list and compared at once, in the order of
    // the loops. The values are listed by hand, so a new enum value is checked only after it is
    // added here, with its name at the matching place below.
    std::vector<std::string> names;
    for (auto s : {ProgressionStatus::Start, ProgressionStatus::Complete, ProgressionStatus::Fail})
        names.push_back(services::NameOf(s));
    for (auto a : {AdAction::Request, AdAction::Loaded, AdAction::Show, AdAction::FailedShow,
                   AdAction::Clicked, AdAction::RewardReceived})
        names.push_back(services::NameOf(a));
    for (auto t : {AdType::RewardedVideo, AdType::Interstitial, AdType::Banner})
        names.push_back(services::NameOf(t));
    for (auto k : {AdErrorKind::Undefined, AdErrorKind::NoFill, AdErrorKind::Offline,
                   AdErrorKind::UnableToPrecache, AdErrorKind::Unknown})
        names.push_back(services::NameOf(k));
    EXPECT_EQ(names, (std::vector<std::string>{"start", "complete", "fail", "request", "loaded", "show",
                                               "failed_show", "clicked", "reward_received", "rewarded_video",
                                               "interstitial", "banner", "undefined", "no_fill", "offline",
                                               "unable_to_precache", "unknown"}));
}

TEST_F(Analytics, ForwardsEveryImpressionOfTheAdNetworkOnce) {
    services::ServiceSettings settings;
    settings.adsRevenue = 0.5;
    // With no initialising delay, the Update(0) below is enough to make the ad network ready.
    settings.adsInitSeconds = 0;
    std::vector<services::AdCreative> creatives;
    ASSERT_TRUE(services::LoadAdCreatives(kShippedAds, &creatives, nullptr));
    // The function given to the hub returns 0 at each call, so nothing drawn from it can differ
    // between runs.
    services::Services hub(settings, creatives, [] { return 0.0f; });
    auto& ads = hub.Ads();
    ads.Initialize();
    hub.Update(0);
    hub.Analytics().ForwardImpressionsOf(ads);
    // The second call must not connect a second time, or each impression would be recorded twice
    // and four events would be found below. Connecting before the analytics are initialised is
    // allowed, as long as they are initialised by the time an impression happens.
    hub.Analytics().ForwardImpressionsOf(ads);
    hub.Analytics().Initialize();
    ads.CreateBanner(settings.adsBannerUnit, services::BannerPosition::BottomCenter);
    ads.ShowBanner(settings.adsBannerUnit);
    ads.LoadInterstitial(settings.adsInterstitialUnit);
    // Time has to pass between loading and showing: the interstitial can be shown only once its
    // load has been delivered. The times passed to Update are points on a clock, not steps, so the
    // next call passes 1.1.
    hub.Update(1.0);
    ads.ShowInterstitial(settings.adsInterstitialUnit);
    hub.Update(1.1);
    auto events = hub.Events().TakeEvents();
    // One event for the banner and one for the interstitial, in the order they were shown. The
    // check stops the test on another count, since both are indexed below.
    ASSERT_EQ(events.size(), 2u) << engine::Json::Dump(events);
    EXPECT_EQ(
        engine::Json::Dump(events[0]),
        R"({"service":"game_analytics","name":"ad_impression","params":{"adUnitIdentifier":"000000000000ba01","networkName":"House","revenue":0.5}})");
    EXPECT_EQ(events[1]["params"]["adUnitIdentifier"], settings.adsInterstitialUnit);
}

TEST_F(Social, InitialisesLaterAndRecordsActivationOnlyOnceInitialised) {
    services::ServiceSettings settings;
    services::EventLog log;
    services::DeliveryQueue queue;
    services::SocialPlatform social(settings, log, queue);
    services::Owner caller;
    std::vector<std::string> heard;
    // Called before initialising, this must leave no record, not even later: the log at the end
    // holds just the activation made inside the callback.
    social.RecordActivation();
    social.Initialize(caller, [&] {
        // The state has to change before the callback runs, because a caller uses the callback to
        // record its activation and would otherwise lose it.
        heard.push_back(social.IsInitialized() ? "initialised" : "called too early");
        social.RecordActivation();
    });
    EXPECT_FALSE(social.IsInitialized());
    // A hundredth of a second before the delay is over nothing may be delivered; a pump at exactly
    // the delay delivers. The due time itself therefore counts as reached.
    queue.Pump(settings.socialInitSeconds - 0.01);
    EXPECT_TRUE(heard.empty());
    queue.Pump(settings.socialInitSeconds);
    EXPECT_EQ(heard, std::vector<std::string>{"initialised"});
    EXPECT_EQ(engine::Json::Dump(log.TakeEvents()),
              R"([{"service":"social","name":"app_activation","params":{}}])");
}

TEST_F(Consent, OtherRegionsShowNoDialogAndRecordConsentAsGiven) {
    testsupport::TestWorld world; // the dialog's storage
    // The region stays at its default here, which is one that does not ask.
    services::ServiceSettings settings;
    services::DeliveryQueue queue;
    services::ConsentDialog dialog(settings, queue);
    services::Owner caller;
    int confirmations = 0;
    // Consent can be read as soon as this returns, but the callback waits in the queue. A caller
    // can thus finish its own set-up after the call before it is confirmed.
    dialog.HandleConsent(caller, [&] { ++confirmations; });
    EXPECT_FALSE(dialog.IsDialogShown());
    EXPECT_TRUE(dialog.HasUserConsent());
    EXPECT_EQ(confirmations, 0) << "confirmed in a later frame";
    queue.Pump(0.1);
    EXPECT_EQ(confirmations, 1);
}

TEST_F(Consent, TheEeaDialogStaysUntilAnsweredAndConfirmsEveryWaitingCaller) {
    for (bool answer : {true, false}) {
        testsupport::TestWorld world; // a device that has never answered
        services::ServiceSettings settings;
        settings.consentRegion = "eea";
        services::DeliveryQueue queue;
        services::ConsentDialog dialog(settings, queue);
        services::Owner first, second;
        // This owner lives on the heap so that it can be destroyed while its request still waits.
        // Its callback must then be dropped: it may not run after the answer, when what it belongs
        // to is gone.
        auto gone = std::make_unique<services::Owner>();
        std::vector<std::string> heard;
        dialog.HandleConsent(first, [&] { heard.push_back("first"); });
        dialog.HandleConsent(second, [&] { heard.push_back("second"); });
        dialog.HandleConsent(*gone, [&] { heard.push_back("gone"); });
        gone.reset();
        // 600 frames of 1/60 second bring the queue to 10.0, which is why the later pumps use
        // 10.1, 10.2 and 10.3: its time has to move forward.
        for (int frame = 1; frame <= 600; ++frame)
            queue.Pump(frame / 60.0);
        EXPECT_TRUE(dialog.IsDialogShown());
        EXPECT_TRUE(heard.empty()) << "ten seconds unanswered confirm nothing";
        EXPECT_FALSE(dialog.HasUserConsent());

        // An answer closes the dialog and changes the consent at once, but the waiting callers
        // hear of it from the next pump, in the order they asked.
        dialog.Answer(answer);
        EXPECT_FALSE(dialog.IsDialogShown());
        EXPECT_EQ(dialog.HasUserConsent(), answer);
        EXPECT_TRUE(heard.empty());
        queue.Pump(10.1);
        EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));

        // Answered: a later request is confirmed without the dialog; showing it again changes only the
        // record.
        dialog.HandleConsent(first, [&] { heard.push_back("later"); });
        EXPECT_FALSE(dialog.IsDialogShown());
        queue.Pump(10.2);
        EXPECT_EQ(heard.back(), "later");
        dialog.ShowDialog();
        EXPECT_TRUE(dialog.IsDialogShown());
        // The opposite answer shows that the record really changes. Three entries remain in the
        // list, first, second and later, because a dialog opened with ShowDialog has no caller
        // waiting for it.
        dialog.Answer(!answer);
        queue.Pump(10.3);
        EXPECT_EQ(dialog.HasUserConsent(), !answer);
        EXPECT_EQ(heard.size(), 3u);
    }
}

TEST_F(Consent, TheAnswerIsStoredAndALaterLaunchTakesItWithoutTheDialog) {
    // One row is one launch: the region, what an earlier launch left in the preferences, and what
    // must follow. A stored 0 in region "other" must win over the consent that region gives by
    // default, and a 7 or the text "1" counts as no answer at all.
    struct Case {
        const char* region;
        // Writes the stored answer. It is a plain function pointer, so the lambdas in the table
        // must not capture anything.
        void (*stored)();
        bool dialog;
        bool consent;
        // The middle part of the one log line expected, or null when nothing may be logged.
        const char* line;
    } cases[] = {
        {"eea", [] {}, true, false, nullptr},
        {"eea", [] { engine::Prefs::SetInt("consent_answer", 1); }, false, true, nullptr},
        {"eea", [] { engine::Prefs::SetInt("consent_answer", 0); }, false, false, nullptr},
        {"other", [] { engine::Prefs::SetInt("consent_answer", 0); }, false, false, nullptr},
        {"eea", [] { engine::Prefs::SetInt("consent_answer", 7); }, true, false,
         "consent_answer is not 0 or 1"},
        {"eea", [] { engine::Prefs::SetString("consent_answer", "1"); }, true, false,
         "consent_answer is not 0 or 1"},
    };
    int row = 0;
    for (const Case& c : cases) {
        ++row;
        // A new world and a new folder for each row, so that the answer stored for one row cannot
        // decide the next.
        testsupport::TestWorld world;
        testsupport::TempDir dir("consent");
        engine::Prefs::Open(dir.str());
        c.stored();
        // Throws away what opening and filling the preferences may have logged, so the lines
        // counted below come from the dialog.
        engine::Log::TakeRecent();
        services::ServiceSettings settings;
        settings.consentRegion = c.region;
        services::DeliveryQueue queue;
        services::ConsentDialog dialog(settings, queue);
        services::Owner caller;
        int confirmations = 0;
        dialog.HandleConsent(caller, [&] { ++confirmations; });
        queue.Pump(0.1);
        EXPECT_EQ(dialog.IsDialogShown(), c.dialog) << "row " << row;
        // A request is either confirmed or still waiting behind the dialog: with a usable stored
        // answer the count is 1 after one pump, otherwise 0.
        EXPECT_EQ(confirmations, c.dialog ? 0 : 1) << "row " << row;
        EXPECT_EQ(dialog.HasUserConsent(), c.consent) << "row " << row;
        std::vector<std::string> lines = engine::Log::TakeRecent();
        if (c.line) {
            ASSERT_EQ(lines.size(), 1u) << "row " << row;
            EXPECT_EQ(lines[0],
                      dir.str() + "/prefs.json: " + c.line + "; the consent question is asked again");
        } else {
            // The first line is read only when the check fails, and it fails only when there is at
            // least one line.
            EXPECT_TRUE(lines.empty()) << "row " << row << ": " << lines[0];
        }
    }

    // An answer, and a new one given by managing one's data, each replace the stored one on the disk.
    testsupport::TestWorld world;
    testsupport::TempDir dir("consent");
    engine::Prefs::Open(dir.str());
    services::ServiceSettings settings;
    settings.consentRegion = "eea";
    services::DeliveryQueue queue;
    services::ConsentDialog dialog(settings, queue);
    services::Owner caller;
    dialog.HandleConsent(caller, [] {});
    for (bool answer : {true, false}) {
        dialog.Answer(answer);
        // The queue is not pumped between the answer and this read, so the answer must reach the
        // disk within Answer itself. An empty file makes at(0) throw, which fails the test instead
        // of reading past the end.
        EXPECT_NE(LinesOf(dir.path() / "prefs.json")
                      .at(0)
                      .find(std::string(R"("consent_answer":{"type":"int","value":)") + (answer ? "1" : "0")),
                  std::string::npos);
        // Opens the dialog again for the second answer, which must replace the stored 1 with a 0.
        dialog.ShowDialog();
    }
}

TEST_F(Services, OpenNamesTheBadInput) {
    testsupport::TempDir dir("services");
    testsupport::TempDir ads("ads");
    std::string error;
    EXPECT_FALSE(services::Services::Open(dir.str(), kShippedAds, {"ads.fill=2"}, &error));
    EXPECT_EQ(error, "--service ads.fill=2: must be a number from 0 to 1");

    // This is valid JSON with an unknown format, so the message must come from the check of the
    // member, and it names both the file and the value found.
    WriteFile(ads.path() / "card.json", R"({"format": "poster", "title": "x"})");
    EXPECT_FALSE(services::Services::Open(dir.str(), ads.str(), {}, &error));
    EXPECT_EQ(error, (ads.path() / "card.json").string() +
                         ": 'format' must be fullscreen or banner, found \"poster\"");

    // Past an hour the overlay's whole-second countdown would leave the int range.
    for (const char* seconds : {"-1", "3600.5", "3e9"}) {
        // Written only now, so the checks above open a folder without settings. The values lie
        // just below the range, just above it, and beyond the largest 32-bit int, 2147483647.
        WriteFile(dir.path() / "services.json", std::string(R"({"ads.close_seconds": )") + seconds + "}");
        EXPECT_FALSE(services::Services::Open(dir.str(), kShippedAds, {}, &error)) << seconds;
        EXPECT_EQ(error, (dir.path() / "services.json").string() +
                             ": ads.close_seconds: must be a number from 0 to 3600");
    }
}

// What the services read from the data folder and the creatives' folder is opened without waiting and
// read only when it is a regular file: a fifo or a loop of links names itself in one line, never hangs.
TEST_F(Services, OnlyRegularFilesAreReadAndNoneHangs) {
    testsupport::TestWorld world;
    testsupport::TempDir dir("services");
    testsupport::TempDir ads("ads");
    std::string error;
    // Nothing ever opens this fifo for writing, so an ordinary open for reading would block and
    // the test would never end.
    ASSERT_EQ(mkfifo((ads.path() / "card.json").c_str(), 0644), 0);
    EXPECT_FALSE(services::Services::Open(dir.str(), ads.str(), {}, &error));
    EXPECT_EQ(error, (ads.path() / "card.json").string() + ": not a regular file: a fifo");

    // The creatives now come from the shipped folder, so that the settings file is the only bad
    // input left.
    ASSERT_EQ(mkfifo((dir.path() / "services.json").c_str(), 0644), 0);
    EXPECT_FALSE(services::Services::Open(dir.str(), kShippedAds, {}, &error));
    EXPECT_EQ(error, (dir.path() / "services.json").string() + ": not a regular file: a fifo");
    // The fifo has to go before the next step, or Open would stop at it again and never succeed.
    std::filesystem::remove(dir.path() / "services.json");

    // The link points to its own name, so following it never reaches a file and the system gives
    // up with an error.
    std::filesystem::create_symlink("remote_config.json", dir.path() / "remote_config.json");
    engine::Log::TakeRecent();
    // Remote values can be fetched again, so a file of them that cannot be read costs one log line
    // and Open still succeeds, unlike the settings and the creatives above.
    EXPECT_TRUE(services::Services::Open(dir.str(), kShippedAds, {}, &error)) << error;
    std::vector<std::string> lines = engine::Log::TakeRecent();
    std::string told =
        (dir.path() / "remote_config.json").string() +
        ": cannot open the file: Too many levels of symbolic links; remote values are fetched afresh";
    // The line is searched for among all that were logged, since opening the hub may log others as
    // well.
    EXPECT_NE(std::find(lines.begin(), lines.end(), told), lines.end()) << ::testing::PrintToString(lines);
}

// A title or caption longer than the overlay could ever show is cut, on a character's edge.
TEST_F(Services, CreativeTextIsCutToWhatAScreenCanShow) {
    std::string longTitle;
    // This letter takes two bytes in UTF-8, so the title is 100000 characters but 200000 bytes
    // long.
    for (int i = 0; i < 100000; ++i)
        longTitle += "é";
    services::AdCreative creative;
    std::string whatIsWrong;
    ASSERT_TRUE(services::ParseAdCreative(
        R"({"format": "banner", "title": ")" + longTitle + R"(", "caption": ")" + std::string(1 << 20, 'c') +
            R"(", "background": "#102030", "text": "#ffffff", "accent": "#FFC93C"})",
        &creative, &whatIsWrong))
        << whatIsWrong;
    // The limit counts characters, not bytes: 96 of these letters are 96 * 2 = 192 bytes, while 96
    // plain letters in the caption are 96 bytes. Counting bytes would have left 48 letters of the
    // title, and an odd byte limit would split one.
    EXPECT_EQ(creative.title, longTitle.substr(0, 96 * 2));
    EXPECT_EQ(creative.caption, std::string(96, 'c'));
}

TEST_F(Services, AdCreativesNameTheFileAndWhatIsWrong) {
    struct Case {
        const char* text;
        // Null where the end of the message is the JSON parser's own wording; then just the
        // beginning "not JSON: " is checked.
        const char* error;
    };
    // The members a creative needs besides its format, all valid. The parse at the end adds the
    // format, which shows that the refusals above it are due to their own faults.
    const char* good =
        R"("title": "T", "caption": "C", "background": "#102030", "text": "#ffffff", "accent": "#FFC93C")";
    // Several rows have more than one fault and fix which is told. The last lacks 'title' as well,
    // but must name the misspelt 'titel', which leads straight to the mistake.
    const Case cases[] = {
        {"{", nullptr},
        {R"(["fullscreen"])", "expected an object, found array"},
        {R"({"title": "T"})", "'format' is missing"},
        {R"({"format": "banner", "title": 3})", "'title' must be text, found number"},
        {R"({"format": "banner", "title": "T", "caption": "C", "background": "red"})",
         "'background' must be a colour written #rrggbb, found \"red\""},
        {R"({"format": "banner", "title": "T", "caption": "C", "background": "#12345g"})",
         "'background' must be a colour written #rrggbb, found \"#12345g\""},
        {R"({"format": "banner", "titel": "T"})", "unknown member 'titel'"},
    };
    for (const Case& c : cases) {
        services::AdCreative creative;
        std::string whatIsWrong;
        EXPECT_FALSE(services::ParseAdCreative(c.text, &creative, &whatIsWrong)) << c.text;
        if (c.error)
            EXPECT_EQ(whatIsWrong, c.error);
        else
            EXPECT_EQ(whatIsWrong.rfind("not JSON: ", 0), 0u) << whatIsWrong;
    }
    services::AdCreative creative;
    std::string whatIsWrong;
    ASSERT_TRUE(services::ParseAdCreative(std::string(R"({"format": "banner", )") + good + "}", &creative,
                                          &whatIsWrong))
        << whatIsWrong;
    // Each pair of hex digits is divided by 255: 10, 20 and 30 are 16, 32 and 48, and in the
    // accent FF, C9 and 3C are 255, 201 and 60. Alpha is 1, and capital digits are accepted.
    EXPECT_EQ(creative.background, (engine::Color{16 / 255.0f, 32 / 255.0f, 48 / 255.0f, 1}));
    EXPECT_EQ(creative.accent, (engine::Color{1, 201 / 255.0f, 60 / 255.0f, 1}));
}

TEST_F(Services, ShippedCreativesLoadWithBothFormats) {
    std::vector<services::AdCreative> creatives;
    std::string error;
    ASSERT_TRUE(services::LoadAdCreatives(kShippedAds, &creatives, &error)) << error;
    int fullScreen = 0, banners = 0;
    // The conditional below chooses which of the two counters goes up; a format other than banner
    // counts as full-screen.
    for (const auto& creative : creatives) {
        EXPECT_FALSE(creative.title.empty()) << creative.name;
        EXPECT_FALSE(creative.caption.empty()) << creative.name;
        (creative.format == services::CreativeFormat::Banner ? banners : fullScreen)++;
    }
    EXPECT_GE(fullScreen, 3);
    EXPECT_GE(banners, 1);
}

// A run of ad loads at fill 0.5 on the engine's random: the same seed gives the same fills.
TEST_F(Services, RandomChoicesFollowTheEnginesSeed) {
    testsupport::TempDir dir("services");
    auto fills = [&](uint32_t seed) {
        // Seeding comes before the hub is opened, so a number drawn at any later point belongs to
        // this seed and not to the run before.
        engine::Random::InitState(seed);
        std::string error;
        auto hub = services::Services::Open(
            dir.str(), kShippedAds,
            {"ads.fill=0.5", "ads.load_seconds=0", "ads.close_seconds=0", "ads.init_seconds=0"}, &error);
        EXPECT_TRUE(hub) << error;
        std::string pattern;
        // An ASSERT cannot be used in a lambda that returns a string, so a hub that did not open
        // is reported above and left here by hand.
        if (!hub) return pattern;
        // Declared after the hub and the pattern, the owner is destroyed before them, which ends
        // the connections while what the callbacks refer to still exists.
        services::Owner owner;
        auto& ads = hub->Ads();
        const std::string unit = hub->Settings().adsInterstitialUnit;
        // The three callbacks keep one chain going: a fill adds F, is shown and closed, and its
        // hiding starts the next load; a failed load adds a dash and starts the next load itself.
        ads.interstitial.loaded.Connect(owner, [&](const std::string&, const services::AdDetails&) {
            pattern += 'F';
            ads.ShowInterstitial(unit);
            hub->HouseAds().CloseShowing();
        });
        ads.interstitial.loadFailed.Connect(owner, [&](const std::string&, const services::AdError&) {
            pattern += '-';
            ads.LoadInterstitial(unit);
        });
        ads.interstitial.hidden.Connect(
            owner, [&](const std::string&, const services::AdDetails&) { ads.LoadInterstitial(unit); });
        ads.Initialize();
        hub->Update(0);
        // One load starts the chain, and it must come after the Update(0) that completes the
        // initialising.
        ads.LoadInterstitial(unit);
        for (int frame = 1; frame <= 60; ++frame)
            hub->Update(frame / 60.0);
        return pattern;
    };
    std::string seven = fills(7);
    EXPECT_EQ(fills(7), seven);
    EXPECT_NE(fills(8), seven);
    // Both outcomes must occur. Without these two checks, patterns that were empty or all alike
    // would pass as equal and prove nothing about the random choices.
    EXPECT_NE(seven.find('F'), std::string::npos) << seven;
    EXPECT_NE(seven.find('-'), std::string::npos) << seven;
}
