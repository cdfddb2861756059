#include "platform/services/Services.h"

#include <filesystem>
#include <utility>

#include "platform/engine/Random.h"

namespace services {

Services::Services(const ServiceSettings& settings, std::vector<AdCreative> creatives, Chance chance,
                   const std::string& eventsFile)
    : settings_(settings), houseAds_(settings_, std::move(creatives), deliveries_, std::move(chance)),
      analytics_(events_), social_(settings_, events_, deliveries_), consent_(settings_, deliveries_) {
    if (!eventsFile.empty()) events_.AppendTo(eventsFile);
}

std::unique_ptr<Services> Services::Open(const std::string& dataDir, const std::string& adsFolder,
                                         const std::vector<std::string>& overrides, std::string* error) {
    ServiceSettings settings;
    std::vector<AdCreative> creatives;
    if (!LoadServiceSettings(dataDir, overrides, &settings, error)) return nullptr;
    if (!LoadAdCreatives(adsFolder, &creatives, error)) return nullptr;
    std::string eventsFile = (std::filesystem::path(dataDir) / "events.jsonl").string();
    return std::make_unique<Services>(
        settings, std::move(creatives), [] { return engine::Random::value(); }, eventsFile);
}

} // namespace services
