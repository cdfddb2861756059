/*
 * Imitates a social SDK's start-up by posting to the delivery queue, and records app activations
 * only once the initialised flag has been delivered.
 */
#include "platform/services/SocialPlatform.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Log.h"

namespace services {

SocialPlatform::SocialPlatform(const ServiceSettings& settings, EventLog& log, DeliveryQueue& deliveries)
    : initSeconds_(settings.socialInitSeconds), log_(log), deliveries_(deliveries) {}

void SocialPlatform::Initialize(const Owner& owner, std::function<void()> onInitialized,
                                std::function<void(bool)> /*onHideGame*/) {
    if (!initializing_) {
        initializing_ = true;
        // Only the first call sets the due time: at clock 3 with a 0.2 second delay it is 3.2. A
        // second call at 3.1 has its callback posted for 3.2, one at 5 for 5.
        initializedAt_ = deliveries_.Now() + initSeconds_;
        deliveries_.Post(initializedAt_, life_.Token(), [this] { initialized_ = true; });
    }
    // Posted after the flag's delivery, so the callback finds the platform initialised.
    if (onInitialized)
        deliveries_.Post(std::max(initializedAt_, deliveries_.Now()), owner.Token(),
                         std::move(onInitialized));
}

void SocialPlatform::RecordActivation() {
    if (!initialized_) {
        engine::Log::Write("social: app activation before initialising, dropped");
        return;
    }
    log_.Record(kService, "app_activation", nlohmann::ordered_json::object());
}

} // namespace services
