// The ad revenue listener, set up once at application start: every paid impression of the ad network goes
// to the attribution component and, from 0 up and once remote configuration is ready, to app analytics as
// a "purchase". Its state lives with the world, so a new run subscribes afresh.
#pragma once

#include <string>

#include "platform/services/AdNetwork.h"

namespace Vessly {

class AdRevenueTracker {
  public:
    AdRevenueTracker() = delete;

    // Subscribes the listener to the revenue of all six ad formats, once.
    static void Initialize();
    static void OnAdRevenuePaidEvent(const std::string& adUnitId, const services::AdDetails& adInfo);

    // The country code of the ad network's configuration, once it has reported it.
    static const std::string& CountryCode();
};

} // namespace Vessly
