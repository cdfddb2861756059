// What the services would have sent somewhere: {"service","name","params"} records in the order they were
// made, kept until taken (the dump shows them) and appended as JSON lines to a file (the report reads it).
#pragma once

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace services {

class EventLog {
  public:
    // From now on every record is also appended to `path`, one line each, flushed at once. A file that
    // cannot be opened or written is reported in one log line, once; the records stay in memory.
    void AppendTo(const std::string& path);
    const std::string& FilePath() const { return path_; }

    void Record(const std::string& service, const std::string& name, nlohmann::ordered_json params);

    // The records made since the previous call, oldest first, as a JSON array.
    nlohmann::ordered_json TakeEvents();

  private:
    void ReportFailure(const std::string& what);

    nlohmann::ordered_json pending_ = nlohmann::ordered_json::array();
    std::string path_;
    std::ofstream file_;
    bool failureReported_ = false;
};

} // namespace services
