// The events a dump shows: what the run's services recorded (none in a run without services).
#pragma once

#include <nlohmann/json.hpp>

namespace app {

// The events recorded since the previous call, oldest first, each {"service", "name", "params"}.
nlohmann::ordered_json TakeRecordedAnalyticsEvents();

} // namespace app
