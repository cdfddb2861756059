/*
 * Opens the services, installs them as the current ones and advances them by engine time.
 */
#include "app/GameServicesSetup.h"

#include "app/DataFolder.h"
#include "platform/engine/Time.h"
#include "sdk/GameServices.h"

namespace app {

bool OpenGameServices(const std::string& dataDir, std::string* error) {
    auto opened = services::Services::Open(dataDir, GameDataFolder() + "/ads", {}, error);
    if (!opened) return false;
    // Reached only after a successful open, so a failure replaces nothing.
    Corvane::GameServices::Use(std::move(opened));
    return true;
}

void PumpGameServices() {
    if (services::Services* all = Corvane::GameServices::Get()) all->Update(engine::Time::time());
}

} // namespace app
