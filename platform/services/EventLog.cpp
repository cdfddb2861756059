#include "platform/services/EventLog.h"

#include <utility>

#include "platform/engine/Json.h"
#include "platform/engine/Log.h"

namespace services {

void EventLog::AppendTo(const std::string& path) {
    path_ = path;
    file_.close();
    file_.clear();
    failureReported_ = false;
    file_.open(path, std::ios::out | std::ios::app | std::ios::binary);
    if (!file_.is_open()) ReportFailure("cannot be opened");
}

void EventLog::Record(const std::string& service, const std::string& name, nlohmann::ordered_json params) {
    nlohmann::ordered_json record = {{"service", service}, {"name", name}, {"params", std::move(params)}};
    if (file_.is_open() && !failureReported_) {
        file_ << engine::Json::Dump(record) << '\n';
        file_.flush();
        if (!file_) ReportFailure("cannot be written");
    }
    pending_.push_back(std::move(record));
}

nlohmann::ordered_json EventLog::TakeEvents() {
    return std::exchange(pending_, nlohmann::ordered_json::array());
}

void EventLog::ReportFailure(const std::string& what) {
    if (failureReported_) return;
    failureReported_ = true;
    engine::Log::Write(path_ + ": " + what + "; service events are kept for the dump only");
}

} // namespace services
