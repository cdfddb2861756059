// `floorfall report` on small hand-written logs: the funnel, the adverts, revenue counted once per
// impression, torn lines counted, the A/B assignments beside the log, and the command line around it.
#include "app/ReportCommand.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "app/CommandLine.h"
#include "platform/engine/Json.h"
#include "platform/services/EventLog.h"
#include "platform/services/EventLogReader.h"
#include "tests/support/TestWorld.h"

namespace {

// Drives the command line in-process: hand-built event records go to temporary folders or a string
// stream, app::Main runs on them, and its status, output and error text are compared with figures
// worked out by hand. The line builders at the top make records, and the fixture writes two
// players' folders before each test, which tests then read, copy or overwrite. Expected values
// follow from the order of the records and their `time` member, so adding or moving a record
// changes counts further down.
struct Output {
    int status;
    std::string out, err;
};

// Calls app::Main directly instead of starting a process, so `args` begins with the subcommand and
// holds no program name. `input` stands for standard input, which is empty unless a test pipes
// something in.
Output Floorfall(const std::vector<std::string>& args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    int status = app::Main(args, in, out, err);
    return {status, out.str(), err.str()};
}

// A record made `time` seconds into its launch, `player`'s in a pooled log.
std::string LineAt(int seq, double time, const char* service, const char* name, const std::string& params,
                   const char* player = nullptr) {
    // The pieces are pasted together without escaping, so `params` must already be valid JSON and
    // the names must need no escapes. `utc` is the same in all these records, so a session's
    // length can come only from `time`, which std::to_string writes with six decimals: 1.5 becomes
    // 1.500000.
    return std::string(R"({"seq":)") + std::to_string(seq) + R"(,"time":)" + std::to_string(time) +
           R"(,"utc":"2026-12-24T14:00:00.000Z","service":")" + service + R"(","name":")" + name +
           R"(","params":)" + params + (player ? std::string(R"(,"player":")") + player + "\"" : "") + "}\n";
}

// Uses EXPECT rather than ASSERT because googletest's ASSERT macros return without a value and
// don't compile in a function that returns one. After a failed parse the caller therefore still
// goes on, with whatever `figures` then holds.
nlohmann::ordered_json Figures(const Output& run) {
    nlohmann::ordered_json figures;
    std::string error;
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(engine::Json::Parse(run.out, &figures, &error)) << error << ": " << run.out;
    return figures;
}

// Uses the sequence number as the clock too, so record 12 is made at 12 seconds and a log ending
// with it gives a session of 12 seconds.
std::string Line(int seq, const char* service, const char* name, const char* params) {
    return LineAt(seq, seq, service, name, params);
}

// A game analytics advert record.
std::string Ad(int seq, double time, const char* action, const char* format, const char* extra = "") {
    // `extra` is spliced in just before the closing brace, so it must bring its own leading comma,
    // as in ,"errorKind":"no_fill".
    return LineAt(seq, time, "game_analytics", "ad",
                  std::string(R"({"action":")") + action + R"(","adType":")" + format +
                      R"(","network":"House","placement":"u")" + extra + "}");
}

std::string Progression(int seq, double time, const char* status, const char* level) {
    return LineAt(seq, time, "game_analytics", "progression",
                  std::string(R"({"status":")") + status + R"(","progression":")" + level + R"("})");
}

// googletest builds a new fixture for each test, so a test may overwrite these files without the
// next one seeing it.
class Report : public ::testing::Test {
  protected:
    testsupport::TestWorld world_;
    testsupport::TempDir player{"report-a"};
    testsupport::TempDir other{"report-b"};

    // Each std::ofstream is a temporary that closes at the end of its statement, so the text is on
    // disk before any report runs. The older records go to events.jsonl.1 and the newer ones to
    // events.jsonl, which makes the report join the two to see Level-0002 and Level-0010 as one
    // launch.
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
        // Records 6 and 7 describe one impression of 0.02, and records 8 and 9 one start of
        // Level-0010, each told by two services. They must count once. The last line breaks off
        // inside its `utc` string and has no newline, as when a write is cut short.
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
        // The value under `data` is itself JSON held in a string, hence the escaped quotes: it has
        // to be parsed a second time to reach `aBVarient`.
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

// Only the live files are named, yet the rotated file and prefs.json beside the first one must be
// found too: 12 whole records there and 4 in the other log make the 16 expected.
TEST_F(Report, PoolsPlayersLogsIntoTheFunnelAdvertsRevenueAndAssignments) {
    Output text = Floorfall(
        {"report", (player.path() / "events.jsonl").string(), (other.path() / "events.jsonl").string()});
    EXPECT_EQ(text.status, 0) << text.err;
    // Level-0001 has an end but no start, and its missing start is counted, giving 1 of 1. Revenue
    // is 0.02 + 0.03 = 0.05 over 2 impressions and 2 players. The sessions last 12 s and 4 s, so
    // the average is 8.0; the torn record at 13.0 does not lengthen the first. The A/B rows cover
    // just the first player, who completed one of two started levels, hence 50.0%.
    EXPECT_EQ(text.out, R"(2 logs, 16 records, 2 players, 1 torn line skipped

level                      starts  completions  failures  completion  players
Level-0001                      1            1         0      100.0%        1
Level-0002                      2            1         1       50.0%        2  <- biggest drop-off
Level-0010                      1            0         1        0.0%        1

advert                   requests  fills  shows  fill rate  failures
interstitial                    1      1      1     100.0%  none
rewarded_video                  1      0      0       0.0%  no_fill 1

revenue: 0.050000 USD from 2 impressions, 0.025000 per impression, 0.025000 per player
2 sessions, 8.0 s on average, the longest 12.0 s

A/B assignments:
  StartCoins: Generous 1
  aBVarient: Test4_A 1

A/B group                     players  completion revenue/player   mean session s
StartCoins: Generous                1       50.0%     0.020000             12.0
aBVarient: Test4_A                  1       50.0%     0.020000             12.0
)");

    // The same folder read alone: without the second player Level-0002 has a single start, and
    // `logs` is 1 although the log is spread over two files.
    Output json = Floorfall({"report", "--data-dir", player.str(), "--json"});
    EXPECT_EQ(json.status, 0) << json.err;
    nlohmann::ordered_json figures;
    std::string error;
    ASSERT_TRUE(engine::Json::Parse(json.out, &figures, &error)) << error;
    EXPECT_EQ(figures["logs"], 1);
    EXPECT_EQ(figures["tornLines"], 1);
    // Dumping to a string checks the order of the members as well as their values, because
    // ordered_json keeps the order they were written in. `dropOff` is 0 as one player reached this
    // level and one reached the next.
    EXPECT_EQ(
        engine::Json::Dump(figures["levels"][0]),
        R"({"level":"Level-0002","starts":1,"completions":1,"failures":0,"completionRate":1.0,"players":1,"dropOff":0})");
    EXPECT_EQ(
        engine::Json::Dump(figures["ads"][1]),
        R"({"format":"rewarded_video","requests":1,"fills":0,"shows":0,"failures":{"no_fill":1},"fillRate":0.0})");
    EXPECT_EQ(figures["revenue"]["total"], 0.02) << "attribution's entry, not again game analytics'";
    EXPECT_EQ(figures["abAssignments"]["StartCoins"]["Generous"], 1);
}

// A collector's output piped in: players told apart by their `player` member, launches by the game clock
// starting again; a torn line and one too long to be a record are skipped, not fatal.
TEST_F(Report, StreamsStandardInputByPlayerAndReadsFoldersOfLogs) {
    const char* start1 = R"({"status":"start","progression":"Level-0001"})";
    const char* done1 = R"({"status":"complete","progression":"Level-0001"})";
    const char* start2 = R"({"status":"start","progression":"Level-0002"})";
    // The players' records are interleaved, so the clock must be followed per player: p2's 20
    // after p1's 10, then p1's 70, is no new launch. Only p1's fall from 70 to 5 starts one.
    std::string piped = LineAt(1, 10, "game_analytics", "progression", start1, "p1") +
                        LineAt(1, 20, "game_analytics", "progression", start1, "p2") +
                        LineAt(2, 70, "game_analytics", "progression", done1, "p1") + "{\"seq\":3,\"ti\n" +
                        std::string(services::kMaxEventLineBytes + 10, 'x') + "\n" +
                        // p1 launches again: the clock starts over, a second session.
                        LineAt(3, 5, "game_analytics", "progression", start2, "p1") +
                        LineAt(4, 400, "game_analytics", "progression", start2, "p1");
    auto figures = Figures(Floorfall({"report", "-", "--json"}, piped));
    EXPECT_EQ(figures["logs"], 1);
    EXPECT_EQ(figures["players"], 2);
    // One is the record cut off inside a key, the other the line of kMaxEventLineBytes + 10
    // characters. Records after both still count, so reading must pick up again at the next
    // newline.
    EXPECT_EQ(figures["tornLines"], 2);
    // Level-0002 has 2 starts but 1 player, since both are p1's. The drop-off follows players and
    // not starts: 2 players on Level-0001 less 1 on Level-0002 gives 1, while the last level has
    // no next one to compare with and gets null.
    EXPECT_EQ(
        engine::Json::Dump(figures["levels"]),
        R"([{"level":"Level-0001","starts":2,"completions":1,"failures":0,"completionRate":0.5,"players":2,"dropOff":1},)"
        R"({"level":"Level-0002","starts":2,"completions":0,"failures":0,"completionRate":0.0,"players":1,"dropOff":null}])");
    EXPECT_EQ(figures["biggestDropOff"], "Level-0001");
    // Sessions of 70 s (p1's first), 20 s (p2's) and 400 s (p1's second).
    EXPECT_EQ(figures["sessions"]["count"], 3);
    EXPECT_EQ(figures["sessions"]["longestSeconds"], 400.0);
    // The list of lengths runs from short to long: 20 s falls in the first bucket, 70 s in the
    // second and 400 s in the third.
    EXPECT_EQ(engine::Json::Dump(figures["sessions"]["lengths"][0]),
              R"({"length":"under 1 min","sessions":1})");
    EXPECT_EQ(engine::Json::Dump(figures["sessions"]["lengths"][1]), R"({"length":"1-5 min","sessions":1})");
    EXPECT_EQ(engine::Json::Dump(figures["sessions"]["lengths"][2]), R"({"length":"5-15 min","sessions":1})");

    // A folder holding the players' data folders reads as those logs named one by one.
    testsupport::TempDir pool("report-pool");
    std::filesystem::create_directories(pool.path() / "a");
    std::filesystem::create_directories(pool.path() / "b");
    // The rotated file and the preferences are copied along with the live log, as leaving out
    // either would change the record count or the A/B rows and break the comparison below.
    for (const char* file : {"events.jsonl.1", "events.jsonl", "prefs.json"})
        std::filesystem::copy_file(player.path() / file, pool.path() / "a" / file);
    std::filesystem::copy_file(other.path() / "events.jsonl", pool.path() / "b" / "events.jsonl");
    Output pooled = Floorfall({"report", pool.str()});
    Output named = Floorfall(
        {"report", (player.path() / "events.jsonl").string(), (other.path() / "events.jsonl").string()});
    EXPECT_EQ(pooled.status, 0) << pooled.err;
    // The whole text is compared, so the summary must not depend on where the logs lie or on how
    // they were named.
    EXPECT_EQ(pooled.out, named.out);
    // The repeated - is refused before any log is read: the error text holds just this message,
    // with no word on prefs.json not being a log.
    EXPECT_EQ(Floorfall({"report", (pool.path() / "a" / "prefs.json").string(), "-", "-"}).err,
              "floorfall: report reads standard input (-) once\nsee floorfall --help\n");
    testsupport::TempDir empty("report-empty");
    EXPECT_EQ(Floorfall({"report", empty.str()}).err,
              "floorfall: " + empty.str() + ": no events log in that folder\n");
}

// The page holds every figure as a bar or a tile, fetches nothing and runs no script (the browser test
// opens it: tests/app/report_page.js).
TEST_F(Report, WritesOneSelfContainedPageWithEveryFigure) {
    testsupport::TempDir out("report-page");
    const std::string page = (out.path() / "report.html").string();
    Output run = Floorfall({"report", "--data-dir", player.str(), "--html", page});
    EXPECT_EQ(run.status, 0) << run.err;
    // With --html the report goes to the file and standard output stays empty.
    EXPECT_EQ(run.out, "");
    std::ifstream file(page);
    std::string html((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Counts occurrences of a piece of text by searching again one character after each hit. It
    // knows nothing of HTML, so the expected counts depend on the exact spelling and order of the
    // attributes.
    auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = html.find(what); at != std::string::npos; at = html.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count(R"(data-series="starts")"), 2u) << "one bar per level";
    EXPECT_EQ(count(R"(data-series="fillRate")"), 2u) << "one bar per advert format";
    EXPECT_EQ(count(R"(data-series="revenue.perPlayer" data-value="0.02")"), 1u);
    // Two levels, Level-0002 and Level-0010, plus two groups, StartCoins: Generous and aBVarient:
    // Test4_A.
    EXPECT_EQ(count(R"(data-series="completionRate")"), 2u + 2u) << "per level, and per A/B group";
    EXPECT_EQ(count("<script"), 0u);
    EXPECT_EQ(count("src="), 0u);
    EXPECT_EQ(count("href="), 0u);

    // The folder does not exist and is not created for the page; the failure is reported with the
    // path.
    EXPECT_EQ(Floorfall({"report", "--data-dir", player.str(), "--html", "/nonexistent/dir/r.html"}).err,
              "floorfall: /nonexistent/dir/r.html: cannot be written\n");
    EXPECT_EQ(Floorfall({"play", "--html", page}).err,
              "floorfall: flag '--html' applies only to report\nsee floorfall --help\n");
}

// Two launches of one player: the first killed in its second level, each starting in a level whose start
// was never sent; requests made while a load was in flight or an advert waited are not the network's.
TEST_F(Report, CountsEachLaunchsFirstLevelAndOnlyTheRequestsTheNetworkTook) {
    testsupport::TempDir log{"report-launches"};
    // Both launches share one file and the sequence numbers run on, so the only sign of the second
    // launch is the clock falling from 10.0 at record 15 to 1.0 at record 16. What was loading or
    // waiting before then must be forgotten, or record 17's request would be taken as one made
    // while record 15's advert waited.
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
    // Level-0001 is completed without a recorded start, so one is added. Level-0002 is started in
    // the first launch and completed in the second, whose own start is missing too: 2 starts, 1
    // completion, a rate of 0.5, yet still 1 player.
    const char* levels[] = {
        R"({"level":"Level-0001","starts":1,"completions":1,"failures":0,"completionRate":1.0,"players":1,"dropOff":0})",
        R"({"level":"Level-0002","starts":2,"completions":1,"failures":0,"completionRate":0.5,"players":1,"dropOff":0})",
        R"({"level":"Level-0003","starts":1,"completions":0,"failures":1,"completionRate":0.0,"players":1,"dropOff":null})",
    };
    // Checked with ASSERT before indexing, because a non-const nlohmann array grows with nulls
    // when indexed past its end instead of failing.
    ASSERT_EQ(figures["levels"].size(), 3u) << run.out;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(engine::Json::Dump(figures["levels"][i]), levels[i]);
    // Interstitial requests 2, 13, 17, 20 and 22 count and 4 does not; with loads 6, 15, 18 and 23
    // that is 4 of 5, or 0.8. The failed display in record 19 frees the slot, so request 20
    // counts, and the no_fill in record 21 does the same for 22. Banners count once per launch,
    // records 1 and 16, leaving 14 out. For rewarded video, request 9 is left out because the
    // advert of record 7 still waits.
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
    // A null `err` marks the missing log, whose message holds a temporary path and so cannot be a
    // literal in the table. Status 2 goes with a refused command line, 1 with a log that is not
    // there.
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
        // Prints the second argument to tell the cases apart, so each row needs at least two.
        EXPECT_EQ(run.status, c.status) << c.args[1];
        // Only the first line is compared, which leaves out a usage hint after it. If there is no
        // newline at all, npos + 1 wraps to 0 and the empty string fails the comparison.
        if (c.err)
            EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), c.err);
        else
            EXPECT_EQ(run.err,
                      "floorfall: " + (other.path() / "missing.jsonl").string() + ": no events log there\n");
    }
    EXPECT_NE(Floorfall({"report", "--help"}).out.find("floorfall report [--data-dir DIR | LOG...] [--json]"),
              std::string::npos);
}

// The saved record beside a log is read as the game reads it: a member of another kind or out of range at
// its nearest sound value, never an abort.
TEST_F(Report, ReadsTheSavedVariantAsTheGameDoes) {
    struct Case {
        const char* record;
        const char* variant; // nullptr: none drawn yet
    };
    // Numbers and strings pass for the flag and the variant: 1 and "true" both mean drawn, and "1"
    // reads as 1. 1e300 comes down to the highest variant and -1e300 up to the lowest, while a
    // list in place of a number gives Test4_Control. With the flag at 0, or a record that is no
    // object, nothing is drawn.
    const Case cases[] = {
        {R"({"setABVarient":1,"aBVarient":1})", "Test4_A"},
        {R"({"setABVarient":true,"aBVarient":"1"})", "Test4_A"},
        {R"({"setABVarient":true,"aBVarient":1e300})", "Test4_A"},
        {R"({"setABVarient":true,"aBVarient":-1e300})", "Test4_Control"},
        {R"({"setABVarient":"true","aBVarient":[1]})", "Test4_Control"},
        {R"({"setABVarient":0,"aBVarient":1})", nullptr},
        {R"([1,2])", nullptr},
    };
    for (const Case& c : cases) {
        // Dump escapes the record's quotes, so it is stored as a string inside JSON, the same form
        // SetUp writes by hand. Opening the file empties it first, which removes the StartCoins
        // group and leaves the variant as the only assignment to expect.
        nlohmann::ordered_json prefs = {{"data", {{"type", "string"}, {"value", c.record}}}};
        std::ofstream(player.path() / "prefs.json") << engine::Json::Dump(prefs);
        auto figures = Figures(Floorfall({"report", "--data-dir", player.str(), "--json"}));
        // Starts as an empty object because a default-made value is null, which does not equal {}.
        // The report must give {} when no variant is drawn.
        nlohmann::ordered_json expected = nlohmann::ordered_json::object();
        if (c.variant) expected["aBVarient"][c.variant] = 1;
        EXPECT_EQ(figures["abAssignments"], expected) << c.record;
    }
}

// A pooled report leaves out a player folder or log it cannot open, says so and counts it. Run as root,
// the report runs in a child that first becomes nobody.
TEST_F(Report, SkipsAndCountsThePlayerFoldersItCannotRead) {
    namespace fs = std::filesystem;
    testsupport::TempDir pool("report-unreadable");
    // Everything is first opened to all users, so that the child can still read folder b after it
    // changes user. Then a is closed as a folder and c only at its log, to cover both ways of
    // being refused.
    for (const char* name : {"a", "b", "c"}) {
        fs::create_directories(pool.path() / name);
        fs::copy_file(other.path() / "events.jsonl", pool.path() / name / "events.jsonl");
        fs::permissions(pool.path() / name / "events.jsonl", fs::perms::all);
        fs::permissions(pool.path() / name, fs::perms::all);
    }
    // The pool folder itself must be open as well, or the child could not list it and nothing
    // inside would be reached.
    fs::permissions(pool.path(), fs::perms::all);
    fs::permissions(pool.path() / "a", fs::perms::owner_all);
    fs::permissions(pool.path() / "c" / "events.jsonl", fs::perms::owner_read | fs::perms::owner_write);
    // Giving up root cannot be undone, so it happens in a child and the test process keeps its
    // rights. The child reports through its exit code, since googletest failures recorded there
    // would not reach the parent.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::error_code failed;
        // An ordinary user owns these files, so the owner's rights must go too. Root ignores
        // permission bits and has to change user instead. The group is changed first, because
        // after setuid the process may no longer change it.
        if (geteuid() != 0) {
            fs::permissions(pool.path() / "a", fs::perms::none, failed);
            fs::permissions(pool.path() / "c" / "events.jsonl", fs::perms::none, failed);
        } else if (setgid(65534) != 0 || setuid(65534) != 0) {
            // _exit ends the child without running destructors or exit handlers, so it neither
            // unwinds the fixture it shares with the parent nor carries on with the remaining
            // tests.
            _exit(3);
        }
        Output run = Floorfall({"report", pool.str(), "--json"});
        nlohmann::ordered_json figures;
        std::string error;
        if (run.status != 0 || !engine::Json::Parse(run.out, &figures, &error)) _exit(1);
        // Only b is read: 1 log with the 4 records SetUp wrote for the second player, and 2
        // skipped, one folder and one file. The status must still be 0.
        if (figures["logs"] != 1 || figures["records"] != 4 || figures["unreadableSkipped"] != 2) _exit(2);
        // The text is compared whole, so a must be reported before c, with one line for each.
        std::string told = "floorfall: " + (pool.path() / "a").string() +
                           ": cannot be read (Permission denied), skipped\n" +
                           "floorfall: " + (pool.path() / "c" / "events.jsonl").string() +
                           ": cannot be read (Permission denied), skipped\n";
        _exit(run.err == told ? 0 : 4);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Gives the owner back the rights on a, without which an ordinary user could not list or empty
    // it. It comes before the checks on the child so that a failure there does not skip it. The
    // log in c needs no such step, as deleting a file depends on the rights to its folder.
    fs::permissions(pool.path() / "a", fs::perms::owner_all);
    // False if a signal killed the child, in which case there is no exit code to read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "1: failed, 2: wrong figures, 3: cannot become nobody, 4: wrong lines";
}

// A log whose rotation dropped its oldest files: the report reads what is kept in order and says how many
// events went.
TEST_F(Report, ReadsTheRotatedFilesKeptAndCountsTheEventsDropped) {
    testsupport::TempDir dir("report-rotated");
    std::string path = (dir.path() / "events.jsonl").string();
    {
        // The block closes the log before anything reads it. The clock rises by one second per
        // record, so the kept records form one launch only if their files are read oldest first.
        services::EventLog log;
        log.AppendTo(path, 600);
        for (int i = 0; i < 40; ++i) {
            log.SetClock(i);
            log.Record("game_analytics", "progression", {{"status", "start"}, {"progression", "Level-0001"}});
            log.Flush();
        }
    }
    int64_t dropped = services::DroppedEvents(path);
    // Without this, a limit that dropped nothing would let the checks below pass without testing
    // rotation.
    ASSERT_GT(dropped, 0);
    auto figures = Figures(Floorfall({"report", path, "--json"}));
    // Kept and dropped records must add up to the 40 written, so none is lost unnoticed or read
    // twice.
    EXPECT_EQ(figures["records"].get<int64_t>() + dropped, 40);
    EXPECT_EQ(figures["droppedEvents"], dropped);
    EXPECT_EQ(figures["sessions"]["count"], 1)
        << "the kept files read in order: one launch, its clock rising";
    Output text = Floorfall({"report", path});
    EXPECT_NE(
        text.out.find(", " + std::to_string(dropped) + " events dropped with the oldest rotated files\n"),
        std::string::npos)
        << text.out;
}

} // namespace
