// Frame timings for the benchmark: when the first frame was shown, the medians of the work per frame
// (events, game step, drawing, buffer swap; the sleep of the frame cap left out) and of the intervals, and
// the CPU time per frame of the whole process, every thread counted (a software rasteriser's threads and
// the sound's too), from the first frame shown to the last. Kept and reported on stderr only when
// FLOORFALL_FRAME_STATS is set, so a script can compare runs: a player's window keeps no list that grows
// with every frame (some 3 MB an hour at 60 frames a second). FLOORFALL_FRAME_STATS_FROM=S starts the
// figures over S seconds after the first frame, so that they tell of one moment (a panel at rest).
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace render {

class FrameStats {
  public:
    using Clock = std::chrono::steady_clock;

    // FLOORFALL_FRAME_STATS is set in the environment.
    static bool Requested();

    // Records only when Requested().
    FrameStats();
    // Records whether asked or not.
    explicit FrameStats(bool recording) : recording_(recording) {}

    void BeginFrame();
    // The frame is on screen. The first one prints its wall-clock time at once.
    void FrameShown();
    // "frame-stats: frames=N work-median-ms=W interval-median-ms=I cpu-per-frame-ms=C"
    std::string Summary() const;
    // The process's CPU time since the first frame shown over the frames shown after it; 0 before two.
    double CpuPerFrameMs() const;
    size_t frames() const { return work_.size(); }

  private:
    bool recording_;
    Clock::time_point begun_{}, lastShown_{}, firstShown_{};
    double startOverAfterS_ = 0;
    std::vector<double> work_, intervals_;
    double firstCpuMs_ = 0, lastCpuMs_ = 0;
};

// Median of the values; 0 for none.
double Median(std::vector<double> values);

} // namespace render
