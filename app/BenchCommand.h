// `floorfall bench [--short] [--json]`: the performance figures of the game, each next to its goal and,
// where there is one, a reference measured in the same run. Times are printed, never checked; the exit
// status is 1 only when a frame of an idle level allocates.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace app {

// `args` are the words after "bench".
int RunBench(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Allocations per frame of an idle shipped level after its first five seconds, read off `allocationsSoFar`
// (the counting allocator of floorfall_bench_allocations); -1 with `error` set when the game does not start.
double IdleAllocations(int frames, int64_t (*allocationsSoFar)(), std::string& error);

} // namespace app
