/*
 * Drains the recorded events through the SDK layer's services pointer.
 */
#include "app/AnalyticsEvents.h"

#include "sdk/SdkServices.h"

namespace app {

nlohmann::ordered_json TakeRecordedAnalyticsEvents() {
    services::Services* services = Corvane::SdkServices::Get();
    // Without services the result is still an array, not JSON null.
    return services ? services->Events().TakeEvents() : nlohmann::ordered_json::array();
}

} // namespace app
