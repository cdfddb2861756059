// Every stand-in service of one run, sharing one delivery queue and one event log. Whoever runs the frames
// calls Update once a frame with the game clock; nothing a service answers arrives before that.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/services/AdCreative.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/AppPlatform.h"
#include "platform/services/AttributionService.h"
#include "platform/services/Browser.h"
#include "platform/services/ConsentDialog.h"
#include "platform/services/DeliveryQueue.h"
#include "platform/services/EventLog.h"
#include "platform/services/HapticsService.h"
#include "platform/services/HouseAdNetwork.h"
#include "platform/services/RateDialog.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/SocialPlatform.h"
#include "platform/services/SoundService.h"

namespace services {

class Services {
  public:
    // `dataDir` empty: the records and the fetched remote values stay in memory only.
    Services(const ServiceSettings& settings, std::vector<AdCreative> creatives, Chance chance,
             const std::string& dataDir = "");
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    // Settings from `dataDir` (services.json, then `overrides`), creatives from `adsFolder`, events appended
    // to events.jsonl in `dataDir` and remote values kept in remote_config.json there, random choices from
    // the engine's seeded random. On bad input returns null with one line in *error naming the file or the
    // --service value.
    static std::unique_ptr<Services> Open(const std::string& dataDir, const std::string& adsFolder,
                                          const std::vector<std::string>& overrides, std::string* error);

    // Runs the answers and notifications due by `now` (the game clock at the start of this frame), then
    // writes the events log's lines of the frame before and of these answers.
    void Update(double now);

    const ServiceSettings& Settings() const { return settings_; }
    EventLog& Events() { return events_; }
    DeliveryQueue& Deliveries() { return deliveries_; }
    AdNetwork& Ads() { return houseAds_; }
    // The house network's own side: what the player sees and taps.
    HouseAdNetwork& HouseAds() { return houseAds_; }
    AnalyticsService& Analytics() { return analytics_; }
    SocialPlatform& Social() { return social_; }
    ConsentDialog& Consent() { return consent_; }
    AppPlatform& App() { return app_; }
    AttributionService& Attribution() { return attribution_; }
    HapticsService& Haptics() { return haptics_; }
    SoundService& Sound() { return sound_; }
    Browser& Links() { return browser_; }
    RateDialog& Rate() { return rateDialog_; }

  private:
    ServiceSettings settings_;
    EventLog events_;
    DeliveryQueue deliveries_;
    HouseAdNetwork houseAds_;
    AnalyticsService analytics_;
    SocialPlatform social_;
    ConsentDialog consent_;
    AppPlatform app_;
    AttributionService attribution_;
    HapticsService haptics_;
    SoundService sound_;
    Browser browser_;
    RateDialog rateDialog_;
};

} // namespace services
