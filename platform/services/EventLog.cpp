/*
 * Turns each record into a line of text and carries it to a file that is rotated by size. Record
 * adds to the unwritten_ buffer, Flush moves the buffer to the file and adds its length to bytes_,
 * and RotateIfFull then compares bytes_ with the limit. AppendTo has to come first for the file
 * side; without an open file Record fills only the in-memory array. After a failed open or write,
 * failureReported_ keeps the file side off until the next AppendTo.
 */
#include "platform/services/EventLog.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/engine/Json.h"
#include "platform/engine/Log.h"
#include "platform/services/EventLogReader.h"

namespace services {
namespace {

double SystemSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Whether the file ends inside a line: a crash tore its last one.
bool EndsMidLine(const std::string& path) {
    // Opened at its end, so tellg gives the size; a missing or empty file has no last byte to look
    // at and counts as not torn.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file.is_open() || file.tellg() <= 0) return false;
    file.seekg(-1, std::ios::end);
    return file.get() != '\n';
}

} // namespace

std::string UtcText(double secondsSince1970) {
    // Floor, not truncation, keeps the milliseconds positive before 1970: -0.25 gives whole -1 and
    // 750 ms.
    double whole = std::floor(secondsSince1970);
    auto millis = static_cast<int>((secondsSince1970 - whole) * 1000);
    std::time_t seconds = static_cast<std::time_t>(whole);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
    return text;
}

void EventLog::AppendTo(const std::string& path, std::uintmax_t rotateBytes) {
    // Lines still buffered belong to the previous file, so they go out before path_ changes.
    Flush();
    path_ = path;
    rotateBytes_ = rotateBytes;
    failureReported_ = false;
    // Record counts up before it writes, so a log ending at seq 41 goes on with 42 and an empty
    // one starts at 1.
    lastSeq_ = LastEventSeq(path);
    Open();
}

void EventLog::Open() {
    file_.close();
    file_.clear();
    // The torn line keeps to itself: the next record starts on a line of its own.
    bool torn = EndsMidLine(path_);
    file_.open(path_, std::ios::out | std::ios::app | std::ios::binary);
    if (!file_.is_open()) return ReportFailure("cannot be opened");
    std::error_code status;
    // Append mode keeps what the file already holds, so its size on disk counts towards the
    // rotation limit.
    bytes_ = std::filesystem::file_size(path_, status);
    if (status) bytes_ = 0;
    if (torn) {
        file_ << '\n';
        ++bytes_;
    }
}

void EventLog::Record(const std::string& service, const std::string& name, nlohmann::ordered_json params) {
    if (file_.is_open() && !failureReported_) {
        // Written member by member: the same text as dumping the whole line, without building it.
        double wall = wallClock_ ? wallClock_() : SystemSeconds();
        unwritten_ += "{\"seq\":";
        unwritten_ += std::to_string(++lastSeq_);
        unwritten_ += ",\"time\":";
        unwritten_ += engine::Json::Dump(nlohmann::ordered_json(clock_));
        unwritten_ += ",\"utc\":\"";
        unwritten_ += UtcText(wall);
        unwritten_ += "\",\"service\":";
        unwritten_ += engine::Json::Dump(nlohmann::ordered_json(service));
        unwritten_ += ",\"name\":";
        unwritten_ += engine::Json::Dump(nlohmann::ordered_json(name));
        unwritten_ += ",\"params\":";
        unwritten_ += engine::Json::Dump(params);
        unwritten_ += "}\n";
    }
    // This has to come after the file text, because params is moved away here.
    if (keepForTaking_)
        pending_.push_back({{"service", service}, {"name", name}, {"params", std::move(params)}});
}

void EventLog::KeepForTaking(bool keep) {
    keepForTaking_ = keep;
    if (!keep) pending_ = nlohmann::ordered_json::array();
}

void EventLog::Flush() {
    if (unwritten_.empty() || !file_.is_open() || failureReported_) return;
    file_ << unwritten_;
    file_.flush();
    bytes_ += unwritten_.size();
    unwritten_.clear();
    if (!file_) return ReportFailure("cannot be written");
    RotateIfFull();
}

void EventLog::RotateIfFull() {
    // One failed rotation ends all further tries by this object, and the live file then grows past
    // the limit.
    if (bytes_ < rotateBytes_ || rotationFailed_) return;
    auto files = EventLogFiles(path_);
    int64_t next = 1;
    for (const std::string& file : files) {
        // EventLogFiles lists only names ending in a number besides the live file, so stoll has
        // digits to read. With .1, .2 and .7 present the next number is 8; gaps are not filled.
        auto dot = file.rfind('.');
        if (file != path_ && dot != std::string::npos)
            next = std::max<int64_t>(next, std::stoll(file.substr(dot + 1)) + 1);
    }
    if (next > kMaxEventLogRotation) {
        rotationFailed_ = true;
        engine::Log::Write(path_ + ": not rotated: " + std::to_string(kMaxEventLogRotation) +
                           " rotated files already");
        return;
    }
    file_.close();
    std::error_code status;
    std::filesystem::rename(path_, path_ + "." + std::to_string(next), status);
    // Not renamed: the same file goes on growing, which loses nothing.
    if (status) {
        rotationFailed_ = true;
        engine::Log::Write(path_ + ": not rotated: " + status.message());
    }
    if (!status) DropOldest();
    Open();
}

// The count goes down before the files go: a kill between leaves a file it already counts, dropped again at
// the next rotation, never a gap nobody counted.
void EventLog::DropOldest() {
    std::vector<std::string> rotated = EventLogFiles(path_);
    std::erase(rotated, path_);
    if (rotated.size() <= kKeptRotations) return;
    // The list runs from the lowest rotation number up, so the first entries are the oldest: with
    // .3 to .7 present and four kept, drop is 1 and .3 goes.
    size_t drop = rotated.size() - kKeptRotations;
    int64_t through = 0;
    for (size_t i = 0; i < drop; ++i)
        through = std::max(through, LastSeqInFile(rotated[i]));
    if (!RecordDroppedThrough(path_, through)) {
        engine::Log::Write(DroppedEventsPath(path_) + ": cannot be written; the oldest events are kept");
        return;
    }
    for (size_t i = 0; i < drop; ++i) {
        std::error_code ignored;
        std::filesystem::remove(rotated[i], ignored);
    }
}

nlohmann::ordered_json EventLog::TakeEvents() {
    // Leaves an empty array behind, so a second call with nothing recorded in between returns an
    // array too, not null.
    return std::exchange(pending_, nlohmann::ordered_json::array());
}

void EventLog::ReportFailure(const std::string& what) {
    unwritten_.clear();
    if (failureReported_) return;
    failureReported_ = true;
    engine::Log::Problem(path_ + ": " + what + "; service events are kept for the dump only");
}

} // namespace services
