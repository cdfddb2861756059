// The run's outside services: opened from the settings, handed to the current world (they end with it),
// pumped once a frame before the frame's components run, with the network setting mirrored in the
// device's reachability.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/services/Services.h"

namespace app {

// Settings from `dataDir`'s services.json and the --service values, creatives from the game's data folder.
// On bad input returns false with one line in *error; nothing is started then.
bool OpenRunServices(const std::string& dataDir, const std::vector<std::string>& overrides,
                     std::string* error);

// Hands `services` to the current world and hooks them into its frames.
void UseRunServices(std::unique_ptr<services::Services> services);

} // namespace app
