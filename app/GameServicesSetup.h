// Opens the run's outside services and hands them to the current world; pumps them once a frame.
#pragma once

#include <string>

namespace app {

// Settings from `dataDir`'s services.json, creatives from the game's data folder. On bad input returns false
// with one line in *error; the run has no services then.
bool OpenGameServices(const std::string& dataDir, std::string* error);
// Runs the services' answers that are due by the engine clock.
void PumpGameServices();

} // namespace app
