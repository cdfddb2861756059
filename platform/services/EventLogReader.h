// Reading an events log back: the files of one log in order, and their lines as records. A line that is not
// a whole record (the torn last line of a crash) is skipped and counted, never fatal.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace services {

struct EventLogLines {
    // {"seq","time","utc","service","name","params"}, in file order.
    std::vector<nlohmann::ordered_json> records;
    int tornLines = 0;
};

// The highest N of a rotated file `livePath`.N; a name with a larger number is not one of the log's.
constexpr int64_t kMaxEventLogRotation = 999'999'999;

// The files of the log whose live file is `livePath`: the rotated ones (`livePath`.1, .2, ...) oldest
// first, then the live one; only those that exist.
std::vector<std::string> EventLogFiles(const std::string& livePath);

// The file beside a log holding the `seq` of the last line its rotation dropped with its oldest files: the
// lines before and at it are gone, as many as its number.
std::string DroppedEventsPath(const std::string& livePath);
// That number; 0 when there is none, or it cannot be read.
int64_t DroppedEvents(const std::string& livePath);
// Raises it to `seq` (never lowers it), replacing the file whole.
bool RecordDroppedThrough(const std::string& livePath, int64_t seq);
// The `seq` of the last whole record of one file; 0 when it has none.
int64_t LastSeqInFile(const std::string& path);

// Appends the records of `path` to *into. False, with "PATH: cannot be read" in *error, when it cannot be
// opened.
bool ReadEventLogFile(const std::string& path, EventLogLines* into, std::string* error);

// A line longer than this is no record of ours: it is skipped as torn, and never held whole.
constexpr size_t kMaxEventLineBytes = 1 << 20;

// Calls `each` with every whole record of `in` as it is read, so memory stays that of one line; returns
// the number of torn lines skipped.
int ReadEventLogStream(std::istream& in, const std::function<void(const nlohmann::ordered_json&)>& each);

// Whether a parsed line is a whole record.
bool IsEventRecord(const nlohmann::ordered_json& line);

// The seq of the last whole record of the log, 0 when there is none.
int64_t LastEventSeq(const std::string& livePath);

} // namespace services
