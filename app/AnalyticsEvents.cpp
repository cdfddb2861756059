#include "app/AnalyticsEvents.h"

#include "sdk/GameServices.h"

namespace app {

nlohmann::ordered_json TakeRecordedAnalyticsEvents() {
    services::Services* all = Corvane::GameServices::Get();
    return all ? all->Events().TakeEvents() : nlohmann::ordered_json::array();
}

} // namespace app
