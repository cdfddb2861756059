// Frame timings for the benchmark: when the first frame was shown, and the medians of the work per frame
// (events, game step, drawing, buffer swap; the sleep of the frame cap left out) and of the intervals.
// Reported on stderr when FLOORFALL_FRAME_STATS is set, so a script can compare runs.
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

    void BeginFrame();
    // The frame is on screen. The first one prints its wall-clock time at once.
    void FrameShown();
    // "frame-stats: frames=N work-median-ms=W interval-median-ms=I"
    std::string Summary() const;
    size_t frames() const { return work_.size(); }

  private:
    Clock::time_point begun_{}, lastShown_{};
    std::vector<double> work_, intervals_;
};

// Median of the values; 0 for none.
double Median(std::vector<double> values);

} // namespace render
