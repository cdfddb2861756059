// The service calls a dump shows: what the SDK layer sent through the run's services.
#pragma once

#include <nlohmann/json.hpp>

namespace app {

// The records made since the previous call, oldest first, each {"service", "name", "params"}; none in a
// run without services.
nlohmann::ordered_json TakeRecordedAnalyticsEvents();

} // namespace app
