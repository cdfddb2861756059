// What the services would have sent somewhere: {"service","name","params"} records in the order they were
// made, kept until taken (the dump shows them) and appended as JSON lines to a file (the report reads it).
//
// A file line is {"seq","time","utc","service","name","params"}: a number counting on from the file's last
// line, the game clock, the UTC wall time. Lines are written by Flush, once a frame, and only whole lines go
// to the file before it rotates, so a crash tears at most the last line, which readers skip.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace services {

class EventLog {
  public:
    // Big enough for weeks of play, small enough to mail or load at once.
    static constexpr std::uintmax_t kRotateBytes = 4 << 20;
    // Rotated files kept beside the live one: the log never holds much more than 5 times kRotateBytes.
    static constexpr size_t kKeptRotations = 4;

    EventLog() = default;
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;
    ~EventLog() { Flush(); }

    // From now on every record is also appended to `path`. Once the file holds `rotateBytes` or more after
    // a flush it is renamed to `path`.1 (.2, ... the next free number) and a fresh one is started; past
    // kKeptRotations rotated files the oldest is deleted once `path`.dropped holds the seq of its
    // last line. A file that cannot be opened or written is reported in one log line, once; the
    // records stay in memory.
    void AppendTo(const std::string& path, std::uintmax_t rotateBytes = kRotateBytes);
    const std::string& FilePath() const { return path_; }

    // The game clock stamped on the records made from now on.
    void SetClock(double now) { clock_ = now; }
    // Seconds since 1970 in UTC; the system clock unless a test sets its own.
    void SetWallClock(std::function<double()> wallClock) { wallClock_ = std::move(wallClock); }

    void Record(const std::string& service, const std::string& name, nlohmann::ordered_json params);
    // Whether anyone takes the records (a dump, a test). A run that never dumps turns this off, so its
    // records go to the file alone and memory stays flat however long it plays; on by default.
    void KeepForTaking(bool keep);
    // Writes the lines recorded since the last flush and flushes the file.
    void Flush();

    // The records made since the previous call, oldest first, as a JSON array.
    nlohmann::ordered_json TakeEvents();

  private:
    void Open();
    void RotateIfFull();
    void DropOldest();
    void ReportFailure(const std::string& what);

    nlohmann::ordered_json pending_ = nlohmann::ordered_json::array();
    std::string unwritten_;
    std::string path_;
    std::ofstream file_;
    std::uintmax_t bytes_ = 0;
    std::uintmax_t rotateBytes_ = kRotateBytes;
    int64_t lastSeq_ = 0;
    double clock_ = 0;
    std::function<double()> wallClock_;
    bool keepForTaking_ = true;
    bool failureReported_ = false;
    bool rotationFailed_ = false;
};

// "2026-12-24T13:47:00.250Z".
std::string UtcText(double secondsSince1970);

} // namespace services
