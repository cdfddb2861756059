/*
 * Turns attribution calls into event log records, with extra log lines in debug mode. Only Start
 * depends on Initialize and answers through the delivery queue, by raising requestResponse;
 * revenue and events are recorded in any state.
 */
#include "platform/services/AttributionService.h"

#include "platform/engine/Json.h"
#include "platform/engine/Log.h"

namespace services {

void AttributionService::Initialize(const std::string& devKey, const std::string& appId) {
    // Each call decides afresh, so a later one with an empty argument blocks a Start not yet made,
    // but does not undo one already made.
    initialized_ = !devKey.empty() && !appId.empty();
    if (!initialized_)
        engine::Log::Write("attribution: no account key or application identifier; not started");
}

void AttributionService::Start() {
    if (!initialized_ || started_) return;
    started_ = true;
    log_.Record(kService, "start", nlohmann::ordered_json::object());
    // The network state is read at the call, not when the response is raised.
    int status = settings_.networkOnline ? 200 : 0;
    deliveries_.PostIn(0, life_.Token(), [this, status] { requestResponse.Raise(status); });
}

void AttributionService::Log(const std::string& tag, const std::string& text) {
    engine::Log::Write(tag + text);
}

void AttributionService::LogAdRevenue(const std::string& network, const std::string& mediation,
                                      double revenue, const std::string& currency,
                                      const std::map<std::string, std::string>& extra) {
    nlohmann::ordered_json params = {
        {"network", network}, {"mediation", mediation}, {"revenue", revenue}, {"currency", currency}};
    // An extra key equal to a fixed one, such as "currency", replaces that value in its place
    // instead of adding a second entry.
    for (const auto& [key, value] : extra)
        params[key] = value;
    // This comes before Record, which takes the parameters by move.
    if (debug_ || adRevenueDebug_)
        engine::Log::Write("attribution: ad_revenue " + engine::Json::Dump(params));
    log_.Record(kService, "ad_revenue", std::move(params));
}

void AttributionService::RecordEvent(const std::string& name,
                                     const std::map<std::string, std::string>& params) {
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params)
        values[key] = value;
    if (debug_) engine::Log::Write("attribution: event " + name);
    log_.Record(kService, "event", {{"name", name}, {"params", std::move(values)}});
}

} // namespace services
