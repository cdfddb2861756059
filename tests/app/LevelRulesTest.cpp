// Rules that hold on any level the format allows, each played on a level file of a few lines.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/HeadlessPlay.h"
#include "tests/support/TestWorld.h"

namespace {

using Json = nlohmann::ordered_json;

class LevelRules : public ::testing::Test {
  protected:
    // The dumps of `script` played on a level file holding `level`; the script's waits bound the run.
    std::vector<Json> Play(const std::string& level, const std::string& script, bool dev = false) {
        std::string path = dir_.str() + "/level.csv";
        std::ofstream(path) << level;
        return testsupport::PlayDumps(path, script, dev);
    }

    testsupport::TestWorld world_;
    testsupport::TempDir dir_{"rules"};
};

// The upgrade pickups a tower's floors carry, bottom to top ("-" for a floor without one).
std::vector<std::string> Pickups(const Json& tower) {
    std::vector<std::string> out;
    for (const Json& floor : tower["floors"]) {
        const Json& upgrade = floor["slots"][0]["upgrade"];
        out.push_back(upgrade.is_null() ? "-" : upgrade["type"].get<std::string>());
    }
    return out;
}

bool Logged(const Json& dump, const std::string& part) {
    for (const Json& line : dump["log"])
        if (line.get<std::string>().find(part) != std::string::npos) return true;
    return false;
}

// Six upgrade floors slide into tower 1 after its take-over while the hero, already on tower 2, retires a
// floor there: the growth that step brings waits its turn among them, whenever it comes.
TEST_F(LevelRules, AGrowthDuringTheUpgradeFloorsLosesNeitherTheGrowthNorAPickup) {
    const std::string level = "Tower 0,Tower 1,Tower 2\nPlayer=10,Normal=1,Normal=1\n,,Normal=1\n"
                              ",Upgrade=+=1,Normal=1\n,Upgrade=x=2,Normal=1\n,Upgrade=+=1,\n,Upgrade=x=2,\n"
                              ",Upgrade=+=1,\n,Upgrade=x=2,\n";
    const std::vector<std::string> grown = {"-",        "-",   "Add",      "Multiple", "Add",
                                            "Multiple", "Add", "Multiple", "-"};
    for (int frames : {62, 66, 70, 74, 78, 82, 86, 90}) {
        std::vector<Json> dumps =
            Play(level, "wait 1\ntap PlayButton\ndrag-hero 1 0 0\nwait 1.1\ndrag-hero 2 0 0\nframes " +
                            std::to_string(frames) + "\ndrag-hero 2 1 0\nwait 5\ndump\n");
        ASSERT_EQ(dumps.size(), 1u) << frames;
        const Json& after = dumps[0];
        ASSERT_EQ(after["hero"]["healt"], 13) << frames << ": the hero won on tower 2 and moved on";
        EXPECT_EQ(Pickups(after["towers"][1]), grown)
            << frames << " frames: the grown floor at index 1, the six upgrade floors above it in order";
        EXPECT_FALSE(Logged(after, "refused")) << frames;
        EXPECT_FALSE(Logged(after, "Animasyon bitmedi")) << frames;
    }
}

// The level manager looks for the hero's tower half a second after the start; a fight may hold the hero
// then. The floor it won on retires when it moves on, and the hero's tower grows as after any fight.
TEST_F(LevelRules, AFightWithinHalfASecondOfTheStartStillGrowsTheHeroTower) {
    const std::string level = "Tower 0,Tower 1,Tower 2\nPlayer=10,Normal=1,Normal=1\n,Normal=1,\n,Normal=1,\n"
                              ",Normal=1,\n";
    for (int frames : {3, 10, 40}) {
        std::vector<Json> dumps = Play(level, "frames " + std::to_string(frames) +
                                                  "\ntap PlayButton\ndrag-hero 1 0 0\nwait 2\n"
                                                  "drag-hero 1 1 0\nwait 1.5\ndump\n");
        ASSERT_EQ(dumps.size(), 1u) << frames;
        EXPECT_EQ(dumps[0]["towers"][1]["floors"].size(), 3u) << frames << ": the won floor retired";
        EXPECT_EQ(dumps[0]["towers"][0]["floors"].size(), 3u) << "PLAY after " << frames << " frames";
    }
}

// A lock left shut on tower 1 brings its key floor there at its count; the hero, on its third tower by
// then, still has its own tower grow for that step.
TEST_F(LevelRules, ALockLeftShutOnAnEarlierTowerNeverStopsTheGrowthOfALaterOne) {
    std::vector<Json> dumps =
        Play("Tower 0,Tower 1,Tower 2,Tower 3\nPlayer=10,Normal=1,Normal=1,Normal=1\n"
             ",,,Normal=1\n,Upgrade=+=1/Lock=1,Upgrade=+=1,Normal=1\n,,,Normal=1\n",
             "wait 1\ntap PlayButton\ndrag-hero 1 0 0\nwait 2\ndrag-hero 2 0 0\nwait 2\ndump\n"
             "drag-hero 3 0 0\nwait 1.5\ndrag-hero 3 1 0\nwait 1.5\ndump\n");
    ASSERT_EQ(dumps.size(), 2u);
    ASSERT_EQ(dumps[0]["hero"]["tower"], 2) << "taken over: the hero's tower";
    EXPECT_EQ(dumps[0]["towers"][2]["floors"].size(), 3u);
    EXPECT_EQ(dumps[1]["towers"][3]["floors"].size(), 3u) << "a floor retired: one step";
    EXPECT_EQ(dumps[1]["towers"][2]["floors"].size(), 4u) << "the hero's tower grew";
    EXPECT_EQ(dumps[1]["towers"][1]["floors"].size(), 4u) << "the lock brought its key floor";
}

// Powers stay whole from the level file to the fight: one past a float's exact range wins as itself,
// and the largest power ties the largest boss, wins, and stays the largest.
TEST_F(LevelRules, PowersStayWholeNumbersFromTheFileThroughTheFight) {
    struct Case {
        const char* level;
        int start, won;
    };
    const Case cases[] = {{"Tower 0,Tower 1\nPlayer=16777217,Normal=1\n", 16777217, 16777218},
                          {"Tower 0,Tower 1\nPlayer=2147483647,Boss=2147483647\n", 2147483647, 2147483647}};
    for (const Case& c : cases) {
        std::vector<Json> dumps =
            Play(c.level, "wait 1\ndump\ntap PlayButton\ndrag-hero 1 0 0\nwait 4\ndump\n");
        ASSERT_EQ(dumps.size(), 2u) << c.level;
        EXPECT_EQ(dumps[0]["hero"]["healt"], c.start) << c.level;
        EXPECT_EQ(dumps[1]["hero"]["healt"], c.won) << c.level;
        EXPECT_TRUE(dumps[1]["panels"]["win"].get<bool>()) << c.level;
    }
}

// A hero of 10 facing a floor of 10 is not stuck: the tie wins. Beaten, the floors left ask for 100.
TEST_F(LevelRules, TheHintIsOfferedOnlyWhenNoFloorLeftCanBeBeatenATieBeingAWin) {
    std::vector<Json> dumps =
        Play("Tower 0,Tower 1\nPlayer=5,Normal=5\n,Normal=10\n,Normal=100\n,Normal=100\n,Normal=100\n",
             "wait 1\ntap PlayButton\ndrag-hero 1 0 0\nwait 3\ndump\n"
             "drag-hero 1 1 0\nwait 3\ndump\n");
    ASSERT_EQ(dumps.size(), 2u);
    ASSERT_EQ(dumps[0]["hero"]["healt"], 10);
    EXPECT_FALSE(dumps[0]["panels"]["helper"]) << "the floor of 10 is there to win";
    ASSERT_EQ(dumps[1]["hero"]["healt"], 20) << "and the tie was won";
    EXPECT_TRUE(dumps[1]["panels"]["helper"]) << "every floor left asks for more than 20";
}

// The development keys end a level once: W then L shows the win panel alone.
TEST_F(LevelRules, TheDevelopmentKeysEndALevelOnce) {
    std::vector<Json> dumps =
        Play("Tower 0,Tower 1\nPlayer=10,Normal=9\n", "wait 1\nkey W\nframes 2\nkey L\nwait 1\ndump\n", true);
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_TRUE(dumps[0]["panels"]["win"].get<bool>());
    EXPECT_FALSE(dumps[0]["panels"]["lose"].get<bool>());
    EXPECT_EQ(dumps[0]["state"], "GameManager_GameOverWin");
}

} // namespace
