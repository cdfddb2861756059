// A recorded frame: runs of one state, and the file the bench's reference program reads back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/render/FrameCapture.h"

namespace {

using render::CaptureVertex;
using render::FrameCapture;

// The last corner differs from the others in w (2) and alpha (0.5), so a field lost or shifted in
// the file shows up. Each value is exact in a float, which lets the tests compare with EXPECT_EQ.
const CaptureVertex kTriangle[3] = {
    {-1, -1, 0, 1, 1, 0, 0, 1}, {1, -1, 0, 1, 0, 1, 0, 1}, {0, 1, 0.5f, 2, 0, 0, 1, 0.5f}};

// Three draws in two states: the first two share state 0 and join into 6 vertices, the third keeps
// its own 3. samplesPassed belongs to the frame, not to a run, so it is set separately.
FrameCapture TwoRuns() {
    FrameCapture frame;
    frame.Add(0, kTriangle, 3);
    frame.Add(0, kTriangle, 3);
    frame.Add(FrameCapture::kDepthTest | FrameCapture::kCull, kTriangle, 3);
    frame.samplesPassed = 1234;
    return frame;
}

// The process id keeps test processes running at once from writing over each other's files.
std::string TemporaryPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))).string();
}

TEST(FrameCapture, JoinsDrawsOfOneStateIntoOneRun) {
    FrameCapture frame = TwoRuns();
    ASSERT_EQ(frame.runs().size(), 2u);
    EXPECT_EQ(frame.runs()[0].vertices.size(), 6u);
    EXPECT_EQ(frame.runs()[1].state, FrameCapture::kDepthTest | FrameCapture::kCull);
    // The count goes over both runs: 6 + 3 vertices make 3 triangles.
    EXPECT_EQ(frame.triangles(), 3u);
}

// A pass drawn over the interface starts on a cleared depth buffer: the run after the clear is its own,
// marked, and the runs after it are not.
TEST(FrameCapture, StartsARunWhereTheDepthWasCleared) {
    const uint32_t solid = FrameCapture::kDepthTest | FrameCapture::kDepthWrite;
    FrameCapture frame;
    frame.Add(solid, kTriangle, 3);
    // The state before and after is the same, so without the clear all three solid draws would
    // join into one run.
    frame.ClearDepth();
    frame.Add(solid, kTriangle, 3);
    // This draw must join the marked run although its own state lacks kClearDepth, giving 3 + 3
    // vertices there.
    frame.Add(solid, kTriangle, 3);
    frame.Add(0, kTriangle, 3);
    ASSERT_EQ(frame.runs().size(), 3u);
    EXPECT_EQ(frame.runs()[0].state, solid);
    EXPECT_EQ(frame.runs()[1].state, solid | FrameCapture::kClearDepth);
    EXPECT_EQ(frame.runs()[1].vertices.size(), 6u);
    EXPECT_EQ(frame.runs()[2].state, 0u);
    // The clear is still waiting for a draw when the frame is emptied.
    frame.ClearDepth();
    frame.Clear();
    frame.Add(solid, kTriangle, 3);
    EXPECT_EQ(frame.runs()[0].state, solid) << "a clear is forgotten with the frame";
}

TEST(FrameCapture, ReadsBackWhatItSaved) {
    const std::string path = TemporaryPath("frame-capture");
    std::string error;
    ASSERT_TRUE(TwoRuns().Save(path, error)) << error;
    FrameCapture read;
    ASSERT_TRUE(read.Load(path, error)) << error;
    std::filesystem::remove(path);
    ASSERT_EQ(read.runs().size(), 2u);
    EXPECT_EQ(read.samplesPassed, 1234u);
    EXPECT_EQ(read.runs()[1].state, FrameCapture::kDepthTest | FrameCapture::kCull);
    // The last vertex of the last run reads correctly only if everything stored before it was read
    // at its right size.
    const CaptureVertex& last = read.runs()[1].vertices[2];
    EXPECT_EQ(last.w, 2);
    EXPECT_EQ(last.a, 0.5f);
}

// Each damage gets one line naming the file, and leaves nothing half read.
TEST(FrameCapture, RefusesADamagedFile) {
    const std::string path = TemporaryPath("frame-capture-damaged");
    std::string error;
    ASSERT_TRUE(TwoRuns().Save(path, error)) << error;
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    };
    std::string oddCount = whole;
    oddCount[8 + 8 + 8 + 4] = 4; // the first run's count of vertices: not whole triangles
    const Case cases[] = {
        {"not a frame", "hello, world", "not a captured frame"},
        {"cut short", whole.substr(0, whole.size() - 5), "the frame is cut short or damaged"},
        {"bytes after the end", whole + "x", "the frame is cut short or damaged"},
        {"a run of no whole triangles", oddCount, "the frame is cut short or damaged"},
    };
    for (const Case& c : cases) {
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before Load opens it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        // Starting with two runs shows that a refused Load also drops what the frame held before.
        FrameCapture read = TwoRuns();
        EXPECT_FALSE(read.Load(path, error)) << c.what;
        EXPECT_EQ(error, path + ": " + c.says) << c.what;
        EXPECT_TRUE(read.runs().empty()) << c.what;
    }
    std::filesystem::remove(path);
    EXPECT_FALSE(FrameCapture().Load(path, error));
    EXPECT_EQ(error, path + ": cannot read it");
}

} // namespace
