/*
 * Opens the services and wires them into the run: ownership passes to SdkServices, while the input
 * hook keeps a plain pointer to update them with the engine's time. The wiring follows a
 * successful open, so a failure leaves the hook and the reachability as they were.
 */
#include "app/RunServices.h"

#include <utility>

#include "app/DataFolder.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "sdk/SdkServices.h"

namespace app {

bool OpenRunServices(const std::string& dataDir, const std::vector<std::string>& overrides,
                     std::string* error) {
    auto services = services::Services::Open(dataDir, GameDataFolder() + "/ads", overrides, error);
    if (!services) return false;
    UseRunServices(std::move(services));
    return true;
}

void UseRunServices(std::unique_ptr<services::Services> services) {
    // Taken before the move below empties `services`; the hook and the reachability setting use
    // it.
    services::Services* open = services.get();
    Corvane::SdkServices::Use(std::move(services));
    // What the services answer is there before this frame's components look.
    engine::Engine::SetInputHook([open] { open->Update(engine::Time::time()); });
    using engine::Application::NetworkReachability;
    engine::Application::SetInternetReachability(open->Settings().networkOnline
                                                     ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                     : NetworkReachability::NotReachable);
}

} // namespace app
