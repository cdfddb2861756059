// The analytics events a dump shows. The SDK layer records the events it sends; until it exists there
// are none.
#pragma once

#include <nlohmann/json.hpp>

namespace app {

// The events recorded since the previous call, oldest first, each {"service", "name", "params"}.
nlohmann::ordered_json TakeRecordedAnalyticsEvents();

} // namespace app
