// The social platform service: initialising it answers through its completion callback after
// social.init_seconds; app activation is recorded as "app_activation" under the service name "social".
#pragma once

#include <functional>

#include "platform/services/DeliveryQueue.h"
#include "platform/services/EventLog.h"
#include "platform/services/Owner.h"
#include "platform/services/ServiceSettings.h"

namespace services {

class SocialPlatform {
  public:
    static constexpr const char* kService = "social";

    SocialPlatform(const ServiceSettings& settings, EventLog& log, DeliveryQueue& deliveries);

    bool IsInitialized() const { return initialized_; }
    // `onInitialized` runs in a later frame, unless `owner` is gone by then. The platform never hides the
    // game here, so `onHideGame` is kept by the signature only.
    void Initialize(const Owner& owner, std::function<void()> onInitialized,
                    std::function<void(bool isGameShown)> onHideGame = {});
    // Recorded only once initialised, as the real platform would send nothing before.
    void RecordActivation();

  private:
    double initSeconds_;
    EventLog& log_;
    DeliveryQueue& deliveries_;
    bool initializing_ = false;
    bool initialized_ = false;
    double initializedAt_ = 0;
    Owner life_;
};

} // namespace services
