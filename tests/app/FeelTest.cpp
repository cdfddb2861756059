// Every action answers on the spot: the place a dragged hero would take is marked, a release over nothing
// shows the refused ring for a moment, fights throw particles and a boss's blows shake the screen, blows
// flash the loser and swell the winner's number, falls raise dust, pickups send out a ring, coins won
// fly to their counter, and the held hero lifts, springs back and lands.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/support/HeadlessPlay.h"
#include "tests/support/TestWorld.h"

namespace {

using Json = nlohmann::ordered_json;

const std::string kFirstLevel = std::string(FLOORFALL_SOURCE_DIR) + "/docs/examples/first.csv";

// The dumps' `member` of a run of `script` on `level`.
std::vector<Json> Dumps(const std::string& script, const std::string& member = "drop",
                        const std::string& level = kFirstLevel) {
    std::vector<Json> members;
    for (const Json& dump : testsupport::PlayDumps(level, script))
        members.push_back(dump[member]);
    return members;
}

TEST(Feel, TheSeatIsMarkedWhileDraggingAndARefusedReleaseFlashes) {
    testsupport::TestWorld world;
    // The hero stands at (98, 668), the drop slot of tower 1 at (470, 698).
    std::vector<Json> drops = Dumps("wait 1\ntap PlayButton\nwait 0.5\npress 98 668\nframes 2\n"
                                    "move 470 698\nframes 3\ndump\nmove 360 300\nframes 3\ndump\n"
                                    "release 360 300\nframes 2\ndump\nwait 1\ndump\n");
    ASSERT_EQ(drops.size(), 4u);
    EXPECT_EQ(drops[0]["target"], Json::array({1, 0, 0})) << "over the drop slot";
    EXPECT_TRUE(drops[1]["target"].is_null()) << "in the sky";
    EXPECT_TRUE(drops[2]["refused"].get<bool>()) << "let go in the sky";
    EXPECT_FALSE(drops[3]["refused"].get<bool>()) << "a second later";
}

TEST(Feel, PressingTheHeroBeforePlayIsRefused) {
    testsupport::TestWorld world;
    std::vector<Json> drops = Dumps("wait 1.5\npress 98 668\nframes 2\nrelease 98 668\nframes 2\ndump\n");
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_TRUE(drops[0]["refused"].get<bool>());
}

TEST(Feel, AFightThrowsParticlesAndABossShakesTheScreen) {
    testsupport::TempDir dir{"feel"};
    std::string level = dir.str() + "/boss.csv";
    std::ofstream(level) << "Tower 0,Tower 1\nPlayer=50,Boss=10\n";
    std::vector<Json> effects =
        Dumps("wait 1\ntap PlayButton\nwait 0.5\ndrag-hero 1 0 0\nframes 3\ndump\nwait 6\ndump\n", "effects",
              level);
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_GT(effects[0]["bursts"].get<int>(), 0) << "as the fight starts";
    EXPECT_TRUE(effects[0]["shake"].get<bool>()) << "the boss's first blow";
    EXPECT_EQ(effects[1]["bursts"].get<int>(), 0) << "bursts are gone when the fight is over";
    EXPECT_FALSE(effects[1]["shake"].get<bool>());
}

// `text` as a level file of the test's own.
std::string LevelFile(const testsupport::TempDir& dir, const std::string& text) {
    std::string level = dir.str() + "/level.csv";
    std::ofstream(level) << text;
    return level;
}

TEST(Feel, BlowsFlashTheLoserAndSwellTheWinnersNumberAndTheFallRaisesDust) {
    testsupport::TempDir dir{"feel"};
    struct Case {
        std::string name, level;
        int flashes; // the figures a blow lands on
    };
    for (const Case& c : {Case{"a win over two", "Tower 0,Tower 1\nPlayer=10,Normal=4/Fat=6\n", 2},
                          Case{"a loss", "Tower 0,Tower 1\nPlayer=5,Normal=9\n", 1}}) {
        SCOPED_TRACE(c.name);
        testsupport::TestWorld world;
        std::vector<Json> effects =
            Dumps("wait 1\ntap PlayButton\nwait 0.5\ndrag-hero 1 0 0\nframes 3\ndump\n"
                  "wait 0.4\ndump\nwait 0.65\ndump\nwait 1.5\ndump\n",
                  "effects", LevelFile(dir, c.level));
        ASSERT_EQ(effects.size(), 4u);
        EXPECT_EQ(effects[0]["flashes"], c.flashes) << "as the blows land";
        EXPECT_EQ(effects[0]["swelling"], 1) << "the winner's number as it counts";
        EXPECT_EQ(effects[1]["flashes"], 0) << "a flash is short";
        EXPECT_EQ(effects[1]["swelling"], 1) << "still counting";
        EXPECT_EQ(effects[2]["dust"], 1) << "the first loser leaves its floor after a second";
        EXPECT_EQ(effects[2]["swelling"], 0) << "the count is over";
        EXPECT_EQ(effects[3]["dust"], 0);
    }
}

TEST(Feel, APickupSendsOutARing) {
    testsupport::TempDir dir{"feel"};
    testsupport::TestWorld world;
    std::vector<Json> effects =
        Dumps("wait 1\ntap PlayButton\nwait 0.5\ndrag-hero 0 1 0\nframes 3\ndump\nwait 1\ndump\n", "effects",
              LevelFile(dir, "Tower 0,Tower 1\nPlayer=10,Normal=40\nUpgrade=+=5,\n"));
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[0]["rings"], 1);
    EXPECT_EQ(effects[1]["rings"], 0) << "gone after its short life";
}

TEST(Feel, AChestsCoinsFlyToTheBalanceWhichKeepsItsNumberUntilTheLevelIsWon) {
    testsupport::TempDir dir{"feel"};
    testsupport::TestWorld world;
    // The chest's guard stands on the lower floor of the first enemy tower; the level goes on after it.
    std::vector<Json> dumps = testsupport::PlayDumps(
        LevelFile(dir, "Tower 0,Tower 1,Tower 2\nPlayer=10,Normal=4/Chest=40,Normal=300\n,Normal=3,\n"),
        "wait 1\ntap PlayButton\nwait 0.5\ndrag-hero 1 0 0\nwait 1.1\ndump\nwait 1.5\ndump\n");
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_GT(dumps[0]["effects"]["flyingCoins"].get<int>(), 0) << "the chest has just opened";
    EXPECT_EQ(dumps[0]["labels"]["coin"], "0");
    EXPECT_EQ(dumps[1]["effects"]["flyingCoins"], 0) << "all landed";
    EXPECT_EQ(dumps[1]["labels"]["coin"], "0") << "a lost level would pay none of them";
    EXPECT_EQ(dumps[1]["state"], "GameManager_Start") << "still playing";
}

TEST(Feel, TheLevelsRewardCoinsFlyInAsItCounts) {
    testsupport::TempDir dir{"feel"};
    testsupport::TestWorld world;
    std::vector<Json> dumps = testsupport::PlayDumps(
        LevelFile(dir, "Tower 0,Tower 1\nPlayer=10,Normal=4\n"),
        "wait 1\ntap PlayButton\nwait 0.5\ndrag-hero 1 0 0\nwait 1.05\ndump\nwait 1\ndump\n");
    ASSERT_EQ(dumps.size(), 2u);
    ASSERT_TRUE(dumps[0]["reward"]["shown"].get<bool>());
    EXPECT_EQ(dumps[0]["effects"]["flyingCoins"], 8);
    EXPECT_EQ(dumps[1]["effects"]["flyingCoins"], 0);
    EXPECT_EQ(dumps[1]["reward"]["amount"], 50);
}

TEST(Feel, TheHeldHeroLiftsSpringsBackFromARefusedReleaseAndLandsOnASlot) {
    testsupport::TestWorld world;
    // The hero stands at (98, 668), the drop slot of tower 1 at (470, 698).
    std::vector<Json> dumps = testsupport::PlayDumps(
        kFirstLevel,
        "wait 1\ntap PlayButton\nwait 0.5\ndump\npress 98 668\nframes 2\nmove 300 400\nframes 3\n"
        "dump\nrelease 300 400\nframes 2\ndump\nwait 0.5\ndump\npress 98 668\nframes 2\n"
        "move 470 698\nframes 2\nrelease 470 698\nframes 2\ndump\n");
    ASSERT_EQ(dumps.size(), 5u);
    auto pose = [&](size_t i) { return dumps[i]["effects"]["heroPose"]; };
    EXPECT_EQ(pose(0), "");
    EXPECT_EQ(pose(1), "lifted");
    EXPECT_EQ(pose(2), "springing back");
    EXPECT_EQ(pose(3), "");
    EXPECT_EQ(dumps[3]["screen"]["labels"], dumps[0]["screen"]["labels"]) << "its number back where it was";
    EXPECT_EQ(pose(4), "landing");
}

} // namespace
