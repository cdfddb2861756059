// The attribution service: where players come from and what ads earn. Records under the service name
// "attribution": `start`, `ad_revenue` and `event`. The ad revenue module reports revenue whether or not
// the service has been started, as revenue is forwarded from application start.
#pragma once

#include <map>
#include <string>

#include "platform/services/DeliveryQueue.h"
#include "platform/services/EventLog.h"
#include "platform/services/Owner.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/Signal.h"

namespace services {

class AttributionService {
  public:
    static constexpr const char* kService = "attribution";

    AttributionService(const ServiceSettings& settings, EventLog& log, DeliveryQueue& deliveries)
        : settings_(settings), log_(log), deliveries_(deliveries) {}

    // The status code of every request the service makes; the first answers Start, a frame later.
    Signal<int> requestResponse;

    // The account key and application identifier; neither is ever logged.
    void Initialize(const std::string& devKey, const std::string& appId);
    void SetDebug(bool on) { debug_ = on; }
    void StartAdRevenue() { adRevenueStarted_ = true; }
    bool AdRevenueStarted() const { return adRevenueStarted_; }
    void SetAdRevenueDebug(bool on) { adRevenueDebug_ = on; }
    // Once initialised: records `start` and answers with a request response (200, or 0 offline).
    void Start();
    bool IsStarted() const { return started_; }

    // One SDK log line: the tag followed by the text.
    void Log(const std::string& tag, const std::string& text);
    // `extra` comes after the fixed parameters, in its own (sorted) order.
    void LogAdRevenue(const std::string& network, const std::string& mediation, double revenue,
                      const std::string& currency, const std::map<std::string, std::string>& extra);
    void RecordEvent(const std::string& name, const std::map<std::string, std::string>& params);

  private:
    const ServiceSettings& settings_;
    EventLog& log_;
    DeliveryQueue& deliveries_;
    bool initialized_ = false, started_ = false, debug_ = false;
    bool adRevenueStarted_ = false, adRevenueDebug_ = false;
    Owner life_;
};

} // namespace services
