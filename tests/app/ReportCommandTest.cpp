// `floorfall report` on small hand-written logs: the funnel, the adverts, revenue counted once per
// impression, torn lines counted, the A/B assignments beside the log, and the command line around it.
#include "app/ReportCommand.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "app/CommandLine.h"
#include "platform/engine/Json.h"
#include "tests/support/TestWorld.h"

namespace {

struct Output {
    int status;
    std::string out, err;
};

Output Floorfall(const std::vector<std::string>& args) {
    std::istringstream in;
    std::ostringstream out, err;
    int status = app::Main(args, in, out, err);
    return {status, out.str(), err.str()};
}

// A record made `time` seconds into its launch.
std::string LineAt(int seq, double time, const char* service, const char* name, const std::string& params) {
    return std::string(R"({"seq":)") + std::to_string(seq) + R"(,"time":)" + std::to_string(time) +
           R"(,"utc":"2026-12-24T14:00:00.000Z","service":")" + service + R"(","name":")" + name +
           R"(","params":)" + params + "}\n";
}

std::string Line(int seq, const char* service, const char* name, const char* params) {
    return LineAt(seq, seq, service, name, params);
}

// A game analytics advert record.
std::string Ad(int seq, double time, const char* action, const char* format, const char* extra = "") {
    return LineAt(seq, time, "game_analytics", "ad",
                  std::string(R"({"action":")") + action + R"(","adType":")" + format +
                      R"(","network":"House","placement":"u")" + extra + "}");
}

std::string Progression(int seq, double time, const char* status, const char* level) {
    return LineAt(seq, time, "game_analytics", "progression",
                  std::string(R"({"status":")") + status + R"(","progression":")" + level + R"("})");
}

class Report : public ::testing::Test {
  protected:
    testsupport::TestWorld world_;
    testsupport::TempDir player{"report-a"};
    testsupport::TempDir other{"report-b"};

    void SetUp() override {
        // A player who consented: game analytics has the funnel; every impression is reported twice.
        std::ofstream(player.path() / "events.jsonl.1")
            << Line(1, "game_analytics", "progression", R"({"status":"start","progression":"Level-0002"})")
            << Line(2, "game_analytics", "ad",
                    R"({"action":"request","adType":"interstitial","network":"Applovin","placement":"u"})")
            << Line(3, "game_analytics", "ad",
                    R"({"action":"loaded","adType":"interstitial","network":"Applovin","placement":"u"})")
            << Line(4, "game_analytics", "progression",
                    R"({"status":"complete","progression":"Level-0002"})");
        std::ofstream(player.path() / "events.jsonl")
            << Line(5, "game_analytics", "ad",
                    R"({"action":"show","adType":"interstitial","network":"Applovin","placement":"u"})")
            << Line(6, "attribution", "ad_revenue",
                    R"({"network":"House","mediation":"Applovin","revenue":0.02,"currency":"USD"})")
            << Line(7, "game_analytics", "ad_impression",
                    R"({"adUnitIdentifier":"u","networkName":"House","revenue":0.02})")
            << Line(8, "app_analytics", "level_start", R"({"level_name":"Level-0010"})")
            << Line(9, "game_analytics", "progression", R"({"status":"start","progression":"Level-0010"})")
            << Line(10, "game_analytics", "ad",
                    R"({"action":"request","adType":"rewarded_video","network":"Applovin","placement":"r"})")
            << Line(
                   11, "game_analytics", "ad",
                   R"({"action":"failed_show","adType":"rewarded_video","network":"Applovin","placement":"r","errorKind":"no_fill"})")
            << Line(12, "game_analytics", "progression", R"({"status":"fail","progression":"Level-0010"})")
            << R"({"seq":13,"time":13.0,"utc":"2026-12-24T14:0)";
        std::ofstream(player.path() / "prefs.json")
            << R"({"AssignedGroup_StartCoins":{"type":"string","value":"Generous"},)"
            << R"("data":{"type":"string","value":"{\"setABVarient\":true,\"aBVarient\":1}"}})";
        // A player who never consented: only app analytics and its purchases.
        std::ofstream(other.path() / "events.jsonl")
            << Line(1, "app_analytics", "level_start", R"({"level_name":"Level-0002"})")
            << Line(2, "app_analytics", "purchase", R"({"value":0.03,"currency":"USD"})")
            << Line(3, "app_analytics", "level_end", R"({"level_name":"Level-0002","success":"false"})")
            // Its first start came before app analytics was up.
            << Line(4, "app_analytics", "level_end", R"({"level_name":"Level-0001","success":"true"})");
    }
};

TEST_F(Report, PoolsPlayersLogsIntoTheFunnelAdvertsRevenueAndAssignments) {
    Output text = Floorfall(
        {"report", (player.path() / "events.jsonl").string(), (other.path() / "events.jsonl").string()});
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out, R"(2 logs, 16 records, 1 torn line skipped

level                      starts  completions  failures  completion
Level-0001                      1            1         0      100.0%
Level-0002                      2            1         1       50.0%
Level-0010                      1            0         1        0.0%

advert                   requests  fills  shows  fill rate  failures
interstitial                    1      1      1     100.0%  none
rewarded_video                  1      0      0       0.0%  no_fill 1

revenue: 0.050000 USD from 2 impressions, 0.025000 per impression

A/B assignments:
  StartCoins: Generous 1
  aBVarient: Test4_A 1
)");

    Output json = Floorfall({"report", "--data-dir", player.str(), "--json"});
    EXPECT_EQ(json.status, 0) << json.err;
    nlohmann::ordered_json figures;
    std::string error;
    ASSERT_TRUE(engine::Json::Parse(json.out, &figures, &error)) << error;
    EXPECT_EQ(figures["logs"], 1);
    EXPECT_EQ(figures["tornLines"], 1);
    EXPECT_EQ(engine::Json::Dump(figures["levels"][0]),
              R"({"level":"Level-0002","starts":1,"completions":1,"failures":0,"completionRate":1.0})");
    EXPECT_EQ(
        engine::Json::Dump(figures["ads"][1]),
        R"({"format":"rewarded_video","requests":1,"fills":0,"shows":0,"failures":{"no_fill":1},"fillRate":0.0})");
    EXPECT_EQ(figures["revenue"]["total"], 0.02) << "attribution's entry, not again game analytics'";
    EXPECT_EQ(figures["abAssignments"]["StartCoins"]["Generous"], 1);
}

// Two launches of one player: the first killed in its second level, each starting in a level whose start
// was never sent; requests made while a load was in flight or an advert waited are not the network's.
TEST_F(Report, CountsEachLaunchsFirstLevelAndOnlyTheRequestsTheNetworkTook) {
    testsupport::TempDir log{"report-launches"};
    std::ofstream(log.path() / "events.jsonl")
        << Ad(1, 1.0, "request", "banner") << Ad(2, 1.0, "request", "interstitial")
        << Ad(3, 1.0, "request", "rewarded_video") << Ad(4, 1.5, "request", "interstitial") // in flight
        << Ad(5, 2.0, "loaded", "banner") << Ad(6, 2.0, "loaded", "interstitial")
        << Ad(7, 2.0, "loaded", "rewarded_video") << Ad(8, 2.0, "show", "banner")
        << Ad(9, 2.5, "request", "rewarded_video") // one is waiting
        << Progression(10, 3.0, "complete", "Level-0001") << Progression(11, 3.1, "start", "Level-0002")
        << Ad(12, 3.2, "show", "interstitial") << Ad(13, 9.0, "request", "interstitial")
        << Ad(14, 9.5, "request", "banner") // made already
        << Ad(15, 10.0, "loaded", "interstitial")
        // Killed; the next launch starts again in the second level, its clock at 0.
        << Ad(16, 1.0, "request", "banner") << Ad(17, 1.0, "request", "interstitial")
        << Ad(18, 2.0, "loaded", "interstitial")
        << Ad(19, 4.0, "failed_show", "interstitial", R"(,"errorKind":"undefined")") // a display
        << Ad(20, 4.0, "request", "interstitial")
        << Ad(21, 5.0, "failed_show", "interstitial", R"(,"errorKind":"no_fill")")
        << Ad(22, 7.0, "request", "interstitial") << Ad(23, 8.0, "loaded", "interstitial")
        << Progression(24, 12.0, "complete", "Level-0002") << Progression(25, 12.1, "start", "Level-0003")
        << Progression(26, 20.0, "fail", "Level-0003");
    Output run = Floorfall({"report", (log.path() / "events.jsonl").string(), "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    nlohmann::ordered_json figures;
    std::string error;
    ASSERT_TRUE(engine::Json::Parse(run.out, &figures, &error)) << error;
    const char* levels[] = {
        R"({"level":"Level-0001","starts":1,"completions":1,"failures":0,"completionRate":1.0})",
        R"({"level":"Level-0002","starts":2,"completions":1,"failures":0,"completionRate":0.5})",
        R"({"level":"Level-0003","starts":1,"completions":0,"failures":1,"completionRate":0.0})",
    };
    ASSERT_EQ(figures["levels"].size(), 3u) << run.out;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(engine::Json::Dump(figures["levels"][i]), levels[i]);
    const char* ads[] = {
        R"({"format":"banner","requests":2,"fills":1,"shows":1,"failures":{},"fillRate":0.5})",
        R"({"format":"interstitial","requests":5,"fills":4,"shows":1,"failures":{"no_fill":1,"undefined":1},"fillRate":0.8})",
        R"({"format":"rewarded_video","requests":1,"fills":1,"shows":0,"failures":{},"fillRate":1.0})",
    };
    ASSERT_EQ(figures["ads"].size(), 3u) << run.out;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(engine::Json::Dump(figures["ads"][i]), ads[i]);
}

TEST_F(Report, TheCommandLineRefusesWhatDoesNotFit) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* err;
    };
    const std::string log = (player.path() / "events.jsonl").string();
    const Case cases[] = {
        {{"report", "--data-dir", player.str(), log},
         2,
         "floorfall: report reads --data-dir DIR or LOG files, not both\n"},
        {{"report", "--seed", "3"}, 2, "floorfall: flag '--seed' does not apply to report\n"},
        {{"prefs", "list", "--json"}, 2, "floorfall: flag '--json' applies only to report and level check\n"},
        {{"report", (other.path() / "missing.jsonl").string()}, 1, nullptr},
    };
    for (const Case& c : cases) {
        Output run = Floorfall(c.args);
        EXPECT_EQ(run.status, c.status) << c.args[1];
        if (c.err)
            EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), c.err);
        else
            EXPECT_EQ(run.err,
                      "floorfall: " + (other.path() / "missing.jsonl").string() + ": no events log there\n");
    }
    EXPECT_NE(Floorfall({"report", "--help"}).out.find("floorfall report [--data-dir DIR | LOG...] [--json]"),
              std::string::npos);
}

} // namespace
