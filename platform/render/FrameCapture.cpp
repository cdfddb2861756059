/*
 * Gathers the triangles of one frame into runs of equal drawing state and carries them to a binary
 * file and back. Add builds the runs in drawing order. Save writes a magic tag, the sample count
 * and the run count, then each run's state, vertex count and raw vertices. Load reads the same
 * order and ends with either the whole frame or an empty one.
 */
#include "platform/render/FrameCapture.h"

#include <cstring>
#include <fstream>

namespace render {
namespace {

constexpr char kMagic[8] = {'F', 'F', 'F', 'R', 'A', 'M', 'E', '1'};
// Far more than any frame draws: a damaged count cannot ask for gigabytes.
constexpr uint64_t kMostVertices = 1u << 24;

template <class T> void Put(std::ofstream& out, const T& value) {
    out.write(reinterpret_cast<const char*>(&value), sizeof value);
}

template <class T> bool Get(std::ifstream& in, T& value) {
    return bool(in.read(reinterpret_cast<char*>(&value), sizeof value));
}

} // namespace

// An empty call returns before the depth flag is looked at, so a pending clear waits for the next
// triangles that are really drawn.
void FrameCapture::Add(uint32_t state, const CaptureVertex* vertices, size_t count) {
    if (count == 0) return;
    // The comparison leaves kClearDepth out, so a run begun by a clear still takes more of its own
    // state: after ClearDepth, two Adds with state 6 make one run with state 22.
    if (depthCleared_)
        runs_.push_back({state | kClearDepth, {}});
    else if (runs_.empty() || (runs_.back().state & ~uint32_t(kClearDepth)) != state)
        runs_.push_back({state, {}});
    depthCleared_ = false;
    runs_.back().vertices.insert(runs_.back().vertices.end(), vertices, vertices + count);
}

void FrameCapture::Clear() {
    runs_.clear();
    samplesPassed = 0;
    depthCleared_ = false;
}

size_t FrameCapture::triangles() const {
    size_t corners = 0;
    for (const Run& run : runs_)
        corners += run.vertices.size();
    return corners / 3;
}

bool FrameCapture::Save(const std::string& path, std::string& error) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(kMagic, sizeof kMagic);
    Put(out, samplesPassed);
    Put(out, uint64_t(runs_.size()));
    for (const Run& run : runs_) {
        Put(out, run.state);
        Put(out, uint64_t(run.vertices.size()));
        out.write(reinterpret_cast<const char*>(run.vertices.data()),
                  std::streamsize(run.vertices.size() * sizeof(CaptureVertex)));
    }
    // A stream stays failed once anything fails, so this one test also covers the opening and
    // every write above.
    if (!out.flush()) error = path + ": cannot write the frame";
    return bool(out);
}

bool FrameCapture::Load(const std::string& path, std::string& error) {
    Clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read it";
        return false;
    }
    char magic[sizeof kMagic] = {};
    uint64_t runs = 0;
    if (!in.read(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof magic) != 0) {
        error = path + ": not a captured frame";
        return false;
    }
    uint64_t total = 0;
    bool ok = Get(in, samplesPassed) && Get(in, runs) && runs <= kMostVertices;
    for (uint64_t i = 0; ok && i < runs; ++i) {
        Run run;
        uint64_t count = 0;
        // The total adds up over all runs, so many modest runs meet the same limit as one large
        // one.
        ok = Get(in, run.state) && Get(in, count) && count % 3 == 0 && (total += count) <= kMostVertices;
        if (!ok) break;
        run.vertices.resize(count);
        ok = bool(in.read(reinterpret_cast<char*>(run.vertices.data()),
                          std::streamsize(count * sizeof(CaptureVertex))));
        runs_.push_back(std::move(run));
    }
    // Bytes left after the last run count as damage too.
    if (ok && in.peek() != std::char_traits<char>::eof()) ok = false;
    if (!ok) {
        Clear();
        error = path + ": the frame is cut short or damaged";
    }
    return ok;
}

} // namespace render
