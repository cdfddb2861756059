/*
 * Measures each frame from BeginFrame to FrameShown and from one FrameShown to the next, and boils
 * the lists down to medians and CPU time per frame. A default time point stands for "not yet", so
 * the first frame shown adds no interval.
 */
#include "platform/render/FrameStats.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace render {
namespace {

// Every thread of the process, as std::clock counts it.
double ProcessCpuMs() {
    return double(std::clock()) * 1000.0 / CLOCKS_PER_SEC;
}

} // namespace

bool FrameStats::Requested() {
    const char* value = std::getenv("FLOORFALL_FRAME_STATS");
    // An empty value or "0" counts as not set.
    return value && *value && std::string(value) != "0";
}

FrameStats::FrameStats() : recording_(Requested()) {
    const char* from = std::getenv("FLOORFALL_FRAME_STATS_FROM");
    if (from && *from) startOverAfterS_ = std::atof(from);
}

void FrameStats::BeginFrame() {
    if (recording_) begun_ = Clock::now();
}

void FrameStats::FrameShown() {
    if (!recording_) return;
    Clock::time_point now = Clock::now();
    if (firstShown_ == Clock::time_point{}) {
        firstShown_ = now;
        auto wall = std::chrono::system_clock::now().time_since_epoch();
        long long ns = std::chrono::duration_cast<std::chrono::nanoseconds>(wall).count();
        // A recorder switched on by its constructor argument stays quiet here unless the
        // environment asks too.
        if (Requested()) std::fprintf(stderr, "frame-stats: first-frame-unix-ns=%lld\n", ns);
    }
    if (startOverAfterS_ > 0 &&
        std::chrono::duration<double>(now - firstShown_).count() >= startOverAfterS_) {
        // Zero turns the test off, so the figures start over once. The frame being shown then
        // becomes the first in the new lists.
        startOverAfterS_ = 0;
        work_.clear();
        intervals_.clear();
    }
    if (begun_ != Clock::time_point{})
        work_.push_back(std::chrono::duration<double, std::milli>(now - begun_).count());
    if (lastShown_ != Clock::time_point{})
        intervals_.push_back(std::chrono::duration<double, std::milli>(now - lastShown_).count());
    lastShown_ = now;
    lastCpuMs_ = ProcessCpuMs();
    // Runs after the push, so the CPU baseline is taken at the first frame and again after a
    // start-over.
    if (work_.size() <= 1) firstCpuMs_ = lastCpuMs_;
}

double FrameStats::CpuPerFrameMs() const {
    if (work_.size() < 2) return 0;
    // The baseline is taken when the first frame is shown, so N frames span N - 1: 30 ms over 4
    // frames gives 10 ms.
    return (lastCpuMs_ - firstCpuMs_) / double(work_.size() - 1);
}

std::string FrameStats::Summary() const {
    char line[200];
    std::snprintf(line, sizeof line,
                  "frame-stats: frames=%zu work-median-ms=%.3f interval-median-ms=%.3f cpu-per-frame-ms=%.3f",
                  work_.size(), Median(work_), Median(intervals_), CpuPerFrameMs());
    return line;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    size_t mid = values.size() / 2;
    // Nothing before mid is now larger than values[mid], so the lower middle is the largest of
    // that part: 4, 1, 3, 2 gives upper 3, lower 2 and median 2.5.
    std::nth_element(values.begin(), values.begin() + long(mid), values.end());
    double upper = values[mid];
    if (values.size() % 2) return upper;
    double lower = *std::max_element(values.begin(), values.begin() + long(mid));
    return (lower + upper) / 2;
}

} // namespace render
