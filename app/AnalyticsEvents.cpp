#include "app/AnalyticsEvents.h"

namespace app {

nlohmann::ordered_json TakeRecordedAnalyticsEvents() {
    // No analytics service records events yet.
    return nlohmann::ordered_json::array();
}

} // namespace app
