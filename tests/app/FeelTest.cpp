// Every action answers on the spot: the place a dragged hero would take is marked, a release over nothing
// shows the refused ring for a moment, fights throw particles and a boss's blows shake the screen.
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

} // namespace
