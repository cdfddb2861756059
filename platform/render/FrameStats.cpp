#include "platform/render/FrameStats.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace render {

bool FrameStats::Requested() {
    const char* value = std::getenv("FLOORFALL_FRAME_STATS");
    return value && *value && std::string(value) != "0";
}

void FrameStats::BeginFrame() {
    begun_ = Clock::now();
}

void FrameStats::FrameShown() {
    Clock::time_point now = Clock::now();
    if (work_.empty() && Requested()) {
        auto wall = std::chrono::system_clock::now().time_since_epoch();
        long long ns = std::chrono::duration_cast<std::chrono::nanoseconds>(wall).count();
        std::fprintf(stderr, "frame-stats: first-frame-unix-ns=%lld\n", ns);
    }
    if (begun_ != Clock::time_point{})
        work_.push_back(std::chrono::duration<double, std::milli>(now - begun_).count());
    if (lastShown_ != Clock::time_point{})
        intervals_.push_back(std::chrono::duration<double, std::milli>(now - lastShown_).count());
    lastShown_ = now;
}

std::string FrameStats::Summary() const {
    char line[160];
    std::snprintf(line, sizeof line, "frame-stats: frames=%zu work-median-ms=%.3f interval-median-ms=%.3f",
                  work_.size(), Median(work_), Median(intervals_));
    return line;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    size_t mid = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + long(mid), values.end());
    double upper = values[mid];
    if (values.size() % 2) return upper;
    double lower = *std::max_element(values.begin(), values.begin() + long(mid));
    return (lower + upper) / 2;
}

} // namespace render
