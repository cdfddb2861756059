/*
 * Builds the services around one event log and one delivery queue, then drives both each frame.
 * Open reads settings and creatives first and constructs nothing if either fails. Update sets the
 * log's clock before pumping answers and flushes last.
 */
#include "platform/services/Services.h"

#include <filesystem>
#include <utility>

#include "platform/engine/Random.h"

namespace services {

// Members are built in the order the header declares them, whatever the order here, so settings_,
// events_ and deliveries_ must stay declared ahead of the services that take them, and browser_
// ahead of rateDialog_.
Services::Services(const ServiceSettings& settings, std::vector<AdCreative> creatives, Chance chance,
                   const std::string& dataDir)
    : settings_(settings), houseAds_(settings_, std::move(creatives), deliveries_, std::move(chance)),
      analytics_(events_), social_(settings_, events_, deliveries_), consent_(settings_, deliveries_),
      app_(settings_, events_, deliveries_,
           dataDir.empty() ? "" : (std::filesystem::path(dataDir) / "remote_config.json").string()),
      attribution_(settings_, events_, deliveries_), haptics_(events_), sound_(events_), browser_(events_),
      rateDialog_(events_, deliveries_, browser_) {
    if (!dataDir.empty()) events_.AppendTo((std::filesystem::path(dataDir) / "events.jsonl").string());
}

void Services::Update(double now) {
    events_.SetClock(now);
    deliveries_.Pump(now);
    events_.Flush();
}

std::unique_ptr<Services> Services::Open(const std::string& dataDir, const std::string& adsFolder,
                                         const std::vector<std::string>& overrides, std::string* error) {
    ServiceSettings settings;
    std::vector<AdCreative> creatives;
    if (!LoadServiceSettings(dataDir, overrides, &settings, error)) return nullptr;
    if (!LoadAdCreatives(adsFolder, &creatives, error)) return nullptr;
    return std::make_unique<Services>(
        settings, std::move(creatives), [] { return engine::Random::value(); }, dataDir);
}

} // namespace services
