// The events log on disk: a process killed while writing leaves every whole line readable, rotation loses
// none, and the next run goes on after the torn line.
#include "platform/services/EventLog.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/engine/Log.h"
#include "platform/services/EventLogReader.h"
#include "tests/support/TestWorld.h"

namespace {

// Joins the lines of all files in the order EventLogFiles gives, oldest first and the live file
// last, so sequence numbers can be checked across rotations. The list of files is filled in just
// when the caller passes one.
services::EventLogLines ReadAll(const std::string& livePath, std::vector<std::string>* files = nullptr) {
    services::EventLogLines lines;
    for (const std::string& file : services::EventLogFiles(livePath)) {
        EXPECT_TRUE(services::ReadEventLogFile(file, &lines, nullptr)) << file;
        if (files) files->push_back(file);
    }
    return lines;
}

// Appends frames of large records until killed.
[[noreturn]] void WriteUntilKilled(const std::string& path) {
    engine::Log::SetEcho(false);
    services::EventLog log;
    log.AppendTo(path, 16 << 10);
    // Five records of over 3000 bytes fit within the 16384-byte limit and a sixth does not, so the
    // file rotates after a few frames.
    std::string filler(3000, 'x');
    for (int frame = 1;; ++frame) {
        log.SetClock(frame / 60.0);
        for (int i = 0; i < 3; ++i)
            log.Record("game_analytics", "design", {{"eventId", filler}});
        log.Flush();
    }
}

} // namespace

TEST(EventLogFile, AKillInTheMiddleOfAWriteLosesNoWholeLineAndTheNextRunGoesOn) {
    testsupport::TestWorld world;
    testsupport::TempDir dir("killed");
    std::string path = (dir.path() / "events.jsonl").string();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) WriteUntilKilled(path);
    // Long enough for several rotations.
    for (int waited = 0; waited < 5000 && services::EventLogFiles(path).size() < 4; waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    // Whatever the kill left, a write cut short is also left by hand.
    std::ofstream(path, std::ios::app | std::ios::binary) << R"({"seq":999999,"time":1.0,"utc":"20)";

    std::vector<std::string> files;
    services::EventLogLines before = ReadAll(path, &files);
    ASSERT_GE(files.size(), 4u) << "rotated at 16 KiB";
    EXPECT_EQ(files.back(), path);
    EXPECT_GE(before.tornLines, 1);
    EXPECT_LE(before.tornLines, 2) << "only the last write can be torn";
    ASSERT_GT(before.records.size(), 15u);
    // The rotated files past the kept ones are gone, every line of them counted; a kill while they went
    // leaves at most one more, already counted.
    int64_t dropped = services::DroppedEvents(path);
    int64_t first = before.records.front()["seq"].get<int64_t>();
    if (files.size() <= services::EventLog::kKeptRotations + 1)
        EXPECT_EQ(dropped, first - 1);
    else
        EXPECT_GE(dropped, first - 1);
    EXPECT_EQ(first == 1, dropped == 0) << files.front();
    for (size_t i = 0; i < before.records.size(); ++i)
        ASSERT_EQ(before.records[i]["seq"], first + static_cast<int64_t>(i))
            << "no line lost across rotations";

    services::EventLog next;
    next.AppendTo(path);
    next.Record("social", "app_activation", nlohmann::ordered_json::object());
    next.Flush();
    services::EventLogLines after = ReadAll(path);
    EXPECT_EQ(after.tornLines, before.tornLines) << "the torn line does not swallow the next one";
    ASSERT_EQ(after.records.size(), before.records.size() + 1);
    EXPECT_EQ(after.records.back()["seq"], first + static_cast<int64_t>(before.records.size()));
    EXPECT_EQ(after.records.back()["name"], "app_activation");
}

// A rotated file's number is read within its range: a name past it is someone else's file, never a number
// to count on from.
TEST(EventLogFile, RotationSkipsNamesPastTheRotationRange) {
    testsupport::TempDir dir("rotation");
    std::string path = (dir.path() / "events.jsonl").string();
    for (const char* suffix : {".2", ".9223372036854775807", ".1000000000", ".-3", ".7x"})
        std::ofstream(path + suffix) << "\n";
    EXPECT_EQ(services::EventLogFiles(path), std::vector<std::string>{path + ".2"});
    {
        services::EventLog log;
        log.AppendTo(path, 64);
        log.Record("social", "app_activation", nlohmann::ordered_json::object());
        log.Flush();
    }
    EXPECT_EQ(services::EventLogFiles(path), (std::vector<std::string>{path + ".2", path + ".3", path}));
}

// The log has a size: past a few rotated files the oldest go, and the lines they held are counted; what is
// kept reads in order, on from the last dropped line.
TEST(EventLogFile, KeepsAFewRotatedFilesAndCountsTheLinesItDrops) {
    testsupport::TestWorld world;
    testsupport::TempDir dir("rotation-kept");
    std::string path = (dir.path() / "events.jsonl").string();
    constexpr int kRecords = 120;
    for (int launch = 0; launch < 2; ++launch) {
        services::EventLog log;
        log.AppendTo(path, 300);
        for (int i = 0; i < kRecords / 2; ++i) {
            log.Record("social", "app_activation", nlohmann::ordered_json::object());
            log.Flush();
        }
    }
    std::vector<std::string> files;
    services::EventLogLines lines = ReadAll(path, &files);
    ASSERT_EQ(files.size(), services::EventLog::kKeptRotations + 1);
    int64_t dropped = services::DroppedEvents(path);
    EXPECT_GT(dropped, 0);
    EXPECT_EQ(dropped + static_cast<int64_t>(lines.records.size()), kRecords);
    for (size_t i = 0; i < lines.records.size(); ++i)
        ASSERT_EQ(lines.records[i]["seq"], dropped + 1 + static_cast<int64_t>(i)) << files[0];
}
