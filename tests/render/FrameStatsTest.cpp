// The window's frame timings: kept for the benchmark when asked, and nothing kept in a player's window.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/render/FrameStats.h"
#include "tests/support/ScopedEnv.h"

namespace {

// Nothing waits between the two calls, so the frames take next to no time and only their count
// matters to the tests.
void ShowFrames(render::FrameStats& stats, int count) {
    for (int i = 0; i < count; ++i) {
        stats.BeginFrame();
        stats.FrameShown();
    }
}

TEST(FrameStats, KeepsFramesOnlyWhenAsked) {
    {
        // A value set in the shell that runs the tests would otherwise make the player's window
        // keep frames. The block ends this setting before the next one begins.
        testsupport::ScopedEnv unset("FLOORFALL_FRAME_STATS", nullptr);
        render::FrameStats player;
        ShowFrames(player, 5);
        EXPECT_EQ(player.frames(), 0u) << "a player's window keeps a list growing with every frame";
        render::FrameStats kept(true);
        ShowFrames(kept, 5);
        EXPECT_EQ(kept.frames(), 5u);
        // rfind from position 0 can match only at the start, so the measured times that follow are
        // free to vary.
        EXPECT_EQ(kept.Summary().rfind("frame-stats: frames=5 work-median-ms=", 0), 0u) << kept.Summary();
    }
    testsupport::ScopedEnv asked("FLOORFALL_FRAME_STATS", "1");
    render::FrameStats bench;
    ShowFrames(bench, 2);
    EXPECT_EQ(bench.frames(), 2u);
}

TEST(FrameStats, StartsOverOnceTheFramesOfTheMomentBegin) {
    testsupport::ScopedEnv asked("FLOORFALL_FRAME_STATS", "1");
    testsupport::ScopedEnv from("FLOORFALL_FRAME_STATS_FROM", "0.2");
    render::FrameStats stats;
    ShowFrames(stats, 3);
    EXPECT_EQ(stats.frames(), 3u);
    // 250 ms carries the clock past the 0.2 s moment, so the next frames drop the three before it:
    // 2 remain, not 5.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    ShowFrames(stats, 2);
    EXPECT_EQ(stats.frames(), 2u) << "the frames before the moment are still counted";
}

TEST(FrameStats, MedianOfOddAndEvenCounts) {
    struct Case {
        std::vector<double> values;
        double median;
    };
    // The values come unsorted: 4, 1, 3, 2 has 2 and 3 in its middle, hence 2.5. An empty list
    // gives 0.
    for (const Case& c : {Case{{}, 0}, Case{{3, 1, 2}, 2}, Case{{4, 1, 3, 2}, 2.5}, Case{{7}, 7}})
        EXPECT_EQ(render::Median(c.values), c.median) << c.values.size() << " values";
}

} // namespace
