// `floorfall level generate`, `level read` and `level check`: a design in, a level out, back, and checked.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/CommandLine.h"
#include "app/LevelCommand.h"
#include "content/levels/CSVCreator.h"
#include "content/levels/CSVReader.h"
#include "content/levels/LevelDesign.h"
#include "platform/engine/Random.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

using Columns = std::vector<std::vector<std::string>>;

Columns ReadBack(const std::string& text) {
    CSVReader reader;
    std::string error;
    EXPECT_TRUE(reader.ReadText(text, "generated.csv", error)) << error;
    Columns columns;
    for (const auto& tower : reader.cSVTowerDatas) {
        columns.emplace_back();
        for (const auto& floor : tower.flourDatas)
            columns.back().push_back(floor.data);
    }
    return columns;
}

// The power of an enemy cell: a single enemy or the sum of a pair.
int EnemyPower(const std::string& cell) {
    std::smatch match;
    if (std::regex_match(cell, match, std::regex("(?:Normal|Fat|Muscle|Boss)=([0-9]+)")))
        return std::stoi(match[1]);
    if (std::regex_match(cell, match, std::regex("(?:Normal|Muscle)=([0-9]+)/Fat=([0-9]+)")))
        return std::stoi(match[1]) + std::stoi(match[2]);
    ADD_FAILURE() << "'" << cell << "' is not an enemy cell";
    return -1;
}

class LevelCommand : public ::testing::Test {
  protected:
    testsupport::TestWorld world_; // for what the test itself stores or reads; each command makes its own
    std::string Write(const std::string& name, const std::string& text) {
        std::string path = (fs::path(dir_) / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static Outcome Generate(const std::string& path, uint32_t seed) {
        std::ostringstream out, err;
        int status = app::RunLevelGenerate(path, seed, out, err);
        return {status, out.str(), err.str()};
    }
    static Outcome Check(const std::vector<std::string>& paths) {
        std::ostringstream out, err;
        int status = app::RunLevelCheck(paths, out, err);
        return {status, out.str(), err.str()};
    }
    static Outcome Read(const std::string& path) {
        std::ostringstream out, err;
        int status = app::RunLevelRead(path, out, err);
        return {status, out.str(), err.str()};
    }

    testsupport::TempDir temp_{"level"};
    std::string dir_ = temp_.str();
};

const std::string kExample = std::string(FLOORFALL_SOURCE_DIR) + "/docs/examples/design.json";

TEST_F(LevelCommand, MakingALevelLeavesTheGamesDrawsAlone) {
    CSVCreator creator;
    std::string error;
    ASSERT_TRUE(content::LoadDesign(kExample, creator, error)) << error;
    engine::Random::InitState(5);
    engine::RandomStream untouched(5);
    content::GenerateLevelText(creator, 7);
    EXPECT_EQ(engine::Random::Range(0, 1000000), untouched.Range(0, 1000000));
}

TEST_F(LevelCommand, GenerateWritesTheExampleLevel) {
    Outcome first = Generate(kExample, 7);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.err, "");
    ASSERT_GE(first.out.size(), 2u);
    EXPECT_EQ(first.out.back(), '\n');
    EXPECT_NE(first.out[first.out.size() - 2], '\n') << "one line feed, added by the command";

    EXPECT_EQ(Generate(kExample, 7).out, first.out) << "a seed gives the same text every time";
    std::set<std::string> texts;
    for (uint32_t seed = 8; seed < 14; ++seed)
        texts.insert(Generate(kExample, seed).out);
    EXPECT_GT(texts.size(), 1u) << "other seeds draw other levels";

    Columns columns = ReadBack(first.out);
    ASSERT_EQ(columns.size(), 4u) << first.out;
    EXPECT_EQ(columns[0], (std::vector<std::string>{"Player=10"}));
    // The reader keeps the cells with text; the empty floor below each upgrade is left out.
    ASSERT_EQ(columns[1].size(), 2u);
    EXPECT_EQ(columns[1][1], "Upgrade=+=5");
    ASSERT_EQ(columns[2].size(), 2u);
    EXPECT_EQ(columns[2][1], "Upgrade=x=2");
    ASSERT_EQ(columns[3].size(), 1u);
    EXPECT_EQ(columns[3][0].rfind("Boss=", 0), 0u) << columns[3][0];
}

// The hero meets the towers in column order, so a lone enemy in each later tower is priced from the power
// the hero brings from the towers before it.
TEST_F(LevelCommand, PowerFlowsThroughTheTowersInColumnOrder) {
    std::string path = Write("flow.json", R"({"towers": [
        {"floors": [{"kind": "Start", "value": 10}]},
        {"floors": [{"kind": "Enemy"}]},
        {"floors": [{"kind": "Null"}]}]})");
    std::set<int> bosses;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        Outcome outcome = Generate(path, seed);
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        Columns columns = ReadBack(outcome.out);
        ASSERT_EQ(columns.size(), 3u);
        // 10 - 1 = 9; a pair may lose one to truncation.
        int first = EnemyPower(columns[1].at(0));
        EXPECT_TRUE(first == 9 || first == 8) << columns[1][0];
        bosses.insert(EnemyPower(columns[2].at(0)));
    }
    EXPECT_EQ(bosses, (std::set<int>{17, 18})) << "19 - R with 1 <= R < 3";
}

// Prices are counted where the designer wrote the upgrade; the upgrade then moves down a tower.
TEST_F(LevelCommand, StrayUpgradesMoveAfterPricing) {
    std::string path = Write("stray.json", R"({"towers": [
        {"floors": [{"kind": "Start", "value": 10}]},
        {"floors": [{"kind": "Enemy"}, {"kind": "Add", "value": 5}, {"kind": "Enemy"}]}]})");
    std::set<std::string> bosses;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        Outcome outcome = Generate(path, seed);
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        Columns columns = ReadBack(outcome.out);
        ASSERT_EQ(columns.size(), 2u);
        EXPECT_EQ(columns[0], (std::vector<std::string>{"Player=10", "Upgrade=+=5"}));
        ASSERT_EQ(columns[1].size(), 2u);
        int weaker = EnemyPower(columns[1][0]);
        EXPECT_TRUE(weaker == 9 || weaker == 8) << columns[1][0];
        bosses.insert(columns[1][1]);
    }
    // 10 + 9 + 5 = 24, less 2 or 3; the stronger enemy goes on top as the boss.
    EXPECT_EQ(bosses, (std::set<std::string>{"Boss=21", "Boss=22"}));
}

TEST_F(LevelCommand, MalformedDesignsAreRefusedWithOneLine) {
    struct Case {
        std::string design;
        std::string line; // after "FILE: "
    };
    const std::string start = R"({"kind": "Start", "value": 10})";
    const Case cases[] = {
        {"[]", "expected an object, found array (at the top)"},
        {"{}", "missing \"towers\" (at the top)"},
        {R"({"towers": [], "seed": 3})", "unknown member \"seed\" (at the top)"},
        {R"({"towers": {}})", "expected an array, found object (at towers)"},
        {R"({"towers": []})", "a level needs at least one tower (at towers)"},
        {R"({"towers": [7]})", "expected an object, found number (at towers[0])"},
        {R"({"towers": [{}]})", "missing \"floors\" (at towers[0])"},
        {R"({"towers": [{"floors": [{"value": 1}]}]})", "missing \"kind\" (at towers[0].floors[0])"},
        {R"({"towers": [{"floors": [{"kind": 1}]}]})",
         "\"kind\" must be a string, found number (at towers[0].floors[0].kind)"},
        {R"({"towers": [{"floors": [)" + start + R"(]}, {"floors": [{"kind": "Enemy"}, {"kind": "Boss"}]}]})",
         "unknown kind \"Boss\" (use Start, Enemy, Null, End, Add, Multiple or Percent) (at "
         "towers[1].floors[1].kind)"},
        {R"({"towers": [{"floors": [{"kind": "Start", "vaule": 10}]}]})",
         "unknown member \"vaule\" (at towers[0].floors[0])"},
        {R"({"towers": [{"floors": [{"kind": "Start"}]}]})",
         "a Start floor needs a \"value\" (at towers[0].floors[0])"},
        {R"({"towers": [{"floors": [)" + start + R"(, {"kind": "Percent"}]}]})",
         "a Percent floor needs a \"value\" (at towers[0].floors[1])"},
        {R"({"towers": [{"floors": [{"kind": "Start", "value": "10"}]}]})",
         "\"value\" must be a number, found string (at towers[0].floors[0].value)"},
        {R"({"towers": [{"floors": [{"kind": "Start", "value": true}]}]})",
         "\"value\" must be a number, found boolean (at towers[0].floors[0].value)"},
        {R"({"towers": [{"floors": [{"kind": "Start", "value": 1e39}]}]})",
         "\"value\" 1e+39 is beyond the float range (at towers[0].floors[0].value)"},
        {R"({"towers": [{"floors": [)" + start + R"(]}, {"floors": []}, {"floors": [{"kind": "Enemy"}]}]})",
         "a tower after the first needs a floor (at towers[1].floors)"},
        {R"({"towers": [{"floors": [)" + start +
             R"(]}, {"floors": [{"kind": "End"}, {"kind": "Add", "value": 2}]}]})",
         "the last tower needs a Start or Enemy floor (at towers[1].floors)"},
        {R"({"towers": [{"floors": []}]})",
         "the last tower needs a Start or Enemy floor (at towers[0].floors)"},
        // Sound as a design, but the game would refuse every level made from it.
        {R"({"towers": [{"floors": [)" + start + R"(, {"kind": "Enemy"}]}]})",
         "a level needs at least two towers, the hero's and the finish tower (at towers)"},
        {R"({"towers": [{"floors": [{"kind": "Add", "value": 2}]}, {"floors": [{"kind": "Enemy"}]}]})",
         "the first tower needs a Start floor, the hero's (at towers[0].floors)"},
        {R"({"towers": [{"floors": [{"kind": "Start", "value": 3e9}]}, {"floors": [{"kind": "Enemy"}]}]})",
         "the level of seed 1 would be refused: 2:1: power 3000000000 is beyond the largest power"},
        // Only the bottom upgrade of a tower of upgrades moves on: the rest builds no floor to win on.
        {R"({"towers": [{"floors": [)" + start +
             R"(]}, {"floors": [{"kind": "Add", "value": 1}, {"kind": "Add", "value": 2}]}, )"
             R"({"floors": [{"kind": "Enemy"}]}]})",
         "the level of seed 1 would be refused: 2:2: tower 'Tower 1' has only upgrade cells, no floor to "
         "take "
         "it over by"},
        // Nesting deep enough to run a recursive copy off the stack is refused while parsing.
        {R"({"towers":)" + std::string(200000, '[') + std::string(200000, ']') + "}",
         "not JSON: nested deeper than 64 levels at byte 74"},
        {R"({"towers": [], "se\u001b[2Ked": 3})", "unknown member \"se\\x1b[2Ked\" (at the top)"},
    };
    for (const Case& c : cases) {
        std::string path = Write("design.json", c.design);
        Outcome outcome = Generate(path, 1);
        EXPECT_EQ(outcome.status, 2) << c.design;
        EXPECT_EQ(outcome.err, path + ": " + c.line + "\n") << c.design;
        EXPECT_EQ(outcome.out, "") << c.design;
    }

    // The parser's own words follow the place; a missing comma before the third line's object.
    std::string broken = Write("broken.json", "{\"towers\": [\n  {\"floors\": []}\n  {}]}");
    Outcome outcome = Generate(broken, 1);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err.rfind(broken + ": not JSON: parse error at line 3, column 3: ", 0), 0u)
        << outcome.err;
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;

    std::string missing = (fs::path(dir_) / "none.json").string();
    outcome = Generate(missing, 1);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err, missing + ": cannot open the file: No such file or directory\n");
}

TEST_F(LevelCommand, ReadPrintsTheColumnsAsJson) {
    std::string path = Write("level.csv", "Tower 0,Tower 1\nPlayer=10,\nUpgrade=+=5,Boss=30");
    Outcome outcome = Read(path);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.out, "[{\"towerName\":\"Tower 0\",\"cells\":[\"Player=10\",\"Upgrade=+=5\"]},\n"
                           " {\"towerName\":\"Tower 1\",\"cells\":[\"Boss=30\"]}]\n");
    nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(outcome.out);
    ASSERT_EQ(parsed.size(), 2u);
    EXPECT_EQ(parsed[1]["cells"][0], "Boss=30");
}

TEST_F(LevelCommand, ReadRefusesAMalformedFileWithOneLine) {
    std::string path = Write("short.csv", "Tower 0,Tower 1\nPlayer=10,Normal=4\nBoss=9\n");
    Outcome outcome = Read(path);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, path + ":3:2: the line has 1 cells, the header has 2\n");

    std::string missing = (fs::path(dir_) / "none.csv").string();
    outcome = Read(missing);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err, missing + ":1:1: cannot open the file: No such file or directory\n");
}

// Each file is refused as play refuses it, or warned about; one line each, and the worst status.
TEST_F(LevelCommand, CheckRefusesAndWarnsFileByFile) {
    struct Case {
        std::string name, text;
        int status;
        std::string line; // after "FILE"; empty for a clean file
    };
    const Case cases[] = {
        {"first.csv", "Tower 0,Tower 1\nPlayer=10,Normal=4/Fat=6\n", 0, ""},
        {"fought.csv", "Tower 0,Tower 1\nPlayer=10,Normal=4\n,\n,\n,Boss=12\n", 0, ""},
        {"giant.csv", "Tower 0,Tower 1\nPlayer=10,Giant=3\n", 2, ":2:2: unknown key 'Giant='"},
        {"alone.csv", "Tower 0\nPlayer=10\n", 2,
         ":1:1: a level needs at least two towers, the header names 1"},
        {"short.csv", "Tower 0,Tower 1\nPlayer=10\n", 2, ":2:2: the line has 1 cells, the header has 2"},
        // Every fault, in reading order, where play stops at the first.
        {"faults.csv",
         "Tower 0,Tower 1,Tower "
         "2\nPlayer=10,Giant=3,Normal=x\nNormal=2,Upgrade=+=1,Boss=4\n,Normal=3,Normal=5\n",
         2,
         ":2:2: unknown key 'Giant='\n{}:2:3: 'x' is not a number\n{}:3:1: an enemy in the hero's "
         "tower\n{}:3:3: "
         "'Boss=' elsewhere than the top of the last column\n{}:4:2: an enemy floor above the tower's "
         "upgrade floors"},
        {"nohero.csv", "Tower 0,Tower 1\nUpgrade=+=2,Normal=3\n", 2,
         ":2:1: no 'Player=' cell in the first column"},
        {"strong.csv", "Tower 0,Tower 1\nPlayer=10,Normal=50\n", 0,
         ": warning: not won by the bot: lost in 1 move, hero 0"},
        {"zero.csv", "Tower 0,Tower 1,Tower 2\nPlayer=10,Normal=0,Normal=5\n", 0,
         ": warning: an enemy of power 0 at 2:2 (Normal=0)"},
        // Beating the 4 at two floors takes the finish tower over, and the boss with it.
        {"skipped.csv", "Tower 0,Tower 1\nPlayer=10,Normal=4\n,Boss=500\n", 0,
         ": warning: the finish tower 'Tower 1' can be taken over without fighting its boss (its other enemy "
         "floors leave it at three floors or fewer)"},
    };
    std::vector<std::string> paths;
    std::string allErr;
    for (const Case& c : cases) {
        std::string path = Write(c.name, c.text);
        paths.push_back(path);
        Outcome outcome = Check({path});
        EXPECT_EQ(outcome.status, c.status) << c.name;
        if (c.line.empty()) {
            EXPECT_EQ(outcome.err, "") << c.name;
            EXPECT_EQ(outcome.out.rfind(path + ": ok, the bot won in ", 0), 0u) << outcome.out;
        } else {
            std::string lines = path + c.line + "\n";
            for (size_t at; (at = lines.find("{}")) != std::string::npos;)
                lines.replace(at, 2, path);
            EXPECT_EQ(outcome.err, lines) << c.name;
            EXPECT_EQ(outcome.out, "") << c.name;
        }
        allErr += outcome.err;
    }
    // All at once: every file reported in order, and the worst status.
    Outcome all = Check(paths);
    EXPECT_EQ(all.status, 2);
    EXPECT_EQ(all.err, allErr);
}

// The example design, at the seeds docs/levels.md shows, makes a level the bot wins with no warning;
// the example as it stood before lost at once, as tower 1 was taken over with an enemy still on it.
TEST_F(LevelCommand, GenerateCheckPlaysTheGeneratedLevel) {
    for (uint32_t seed : {0u, 7u}) {
        std::ostringstream out, err;
        EXPECT_EQ(app::RunLevelGenerate(kExample, seed, out, err, true), 0);
        EXPECT_EQ(out.str(), Generate(kExample, seed).out) << "the level text is the same with --check";
        std::string label = kExample + " (seed " + std::to_string(seed) + ")";
        EXPECT_EQ(err.str().rfind(label + ": ok, the bot won in ", 0), 0u) << err.str();
    }

    std::string old = Write("old.json", R"({"towers": [
        {"floors": [{"kind": "Start", "value": 10}]},
        {"floors": [{"kind": "Enemy"}, {"kind": "Enemy"}, {"kind": "Add", "value": 5}]},
        {"floors": [{"kind": "Enemy"}, {"kind": "Enemy"}, {"kind": "Enemy"}, {"kind": "Multiple", "value": 2}]},
        {"floors": [{"kind": "Enemy"}, {"kind": "Enemy"}, {"kind": "Enemy"}]}]})");
    std::ostringstream out, err;
    EXPECT_EQ(app::RunLevelGenerate(old, 7, out, err, true), 0) << "warnings alone keep status 0";
    EXPECT_NE(out.str(), "");
    EXPECT_NE(err.str().find(old + " (seed 7): warning: not won by the bot: lost"), std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find(old + " (seed 7): warning: the finish tower 'Tower 3' can be taken over"),
              std::string::npos)
        << err.str();
}

// The command line reaches the check, and --check only where it means something.
TEST_F(LevelCommand, CheckIsReachedFromTheCommandLine) {
    std::string good = Write("good.csv", "Tower 0,Tower 1\nPlayer=10,Normal=4/Fat=6\n");
    std::string bad = Write("bad.csv", "Tower 0,Tower 1\nPlayer=10,Giant=3\n");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    const Case cases[] = {
        {{"level", "check", good, bad}, 2, bad + ":2:2: unknown key 'Giant='\n"},
        {{"level", "generate", kExample, "--seed", "7", "--check"}, 0, kExample + " (seed 7): ok"},
        {{"level", "check"}, 2, "floorfall: level check needs a FILE.csv\n"},
        {{"level", "check", good, "--seed", "3"},
         2,
         "floorfall: flag '--seed' does not apply to level check\n"},
        {{"level", "read", good, "--check"}, 2, "floorfall: flag '--check' does not apply to level read\n"},
        {{"play", "--check"}, 2, "floorfall: flag '--check' applies only to level generate\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(app::Main(c.args, out, err), c.status) << c.args[1];
        EXPECT_EQ(err.str().substr(0, c.err.size()), c.err) << c.args[1];
    }
}

// Runs `command` with standard input fed from a pipe holding `text`.
template <class Command> Outcome FromPipe(const std::string& text, Command command) {
    int pipeEnds[2];
    EXPECT_EQ(pipe(pipeEnds), 0);
    EXPECT_EQ(write(pipeEnds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(pipeEnds[1]);
    int savedInput = dup(STDIN_FILENO);
    dup2(pipeEnds[0], STDIN_FILENO);
    close(pipeEnds[0]);
    Outcome outcome = command();
    dup2(savedInput, STDIN_FILENO);
    close(savedInput);
    return outcome;
}

// generate | read /dev/stdin: the read must take the whole stream from a pipe; so must the check, which
// reads it once for its checks and its bot alike.
TEST_F(LevelCommand, GenerateChainsIntoReadThroughStandardInput) {
    Outcome generated = Generate(kExample, 7);
    ASSERT_EQ(generated.status, 0) << generated.err;

    Outcome read = FromPipe(generated.out, [] { return Read("/dev/stdin"); });
    ASSERT_EQ(read.status, 0) << read.err;
    nlohmann::ordered_json towers = nlohmann::ordered_json::parse(read.out);
    Columns columns = ReadBack(generated.out);
    ASSERT_EQ(towers.size(), columns.size());
    for (size_t t = 0; t < columns.size(); ++t) {
        EXPECT_EQ(towers[t]["towerName"], "Tower " + std::to_string(t));
        EXPECT_EQ(towers[t]["cells"].get<std::vector<std::string>>(), columns[t]);
    }

    Outcome checked = FromPipe(generated.out, [] { return Check({"/dev/stdin"}); });
    EXPECT_EQ(checked.status, 0);
    EXPECT_EQ(checked.err, "");
    EXPECT_EQ(checked.out.rfind("/dev/stdin: ok, the bot won in ", 0), 0u) << checked.out;
}

} // namespace
