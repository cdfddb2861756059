/*
 * Ties the opened services to the life of one object. The constructor lends them to SdkServices,
 * hooks their update into the engine's input step and sets the reachability; the destructor takes
 * these back. Open makes a session only once the services have opened, so a failure changes none
 * of that shared state.
 */
#include "app/ServiceSession.h"

#include <utility>

#include "app/DataFolder.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "sdk/SdkServices.h"

namespace app {

std::unique_ptr<ServiceSession> ServiceSession::Open(const std::string& dataDir,
                                                     const std::vector<std::string>& overrides,
                                                     std::string* error) {
    auto services = services::Services::Open(dataDir, GameDataFolder() + "/ads", overrides, error);
    if (!services) return nullptr;
    return std::make_unique<ServiceSession>(std::move(services));
}

ServiceSession::ServiceSession(std::unique_ptr<services::Services> services)
    : services_(std::move(services)) {
    // The session stays the owner; SdkServices and the hook get this plain pointer.
    services::Services* open = services_.get();
    Corvane::SdkServices::Use(open);
    // What the services answer is there before this frame's components look.
    engine::Engine::SetInputHook([open] { open->Update(engine::Time::time()); });
    using engine::Application::NetworkReachability;
    engine::Application::SetInternetReachability(open->Settings().networkOnline
                                                     ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                     : NetworkReachability::NotReachable);
}

ServiceSession::~ServiceSession() {
    // Dropped while the services still exist: the hook's pointer would dangle once `services_` is
    // destroyed after this body.
    engine::Engine::SetInputHook({});
    // Cleared only if still this session's, so services put in use since then stay.
    if (Corvane::SdkServices::Get() == services_.get()) Corvane::SdkServices::Use(nullptr);
    engine::Application::SetInternetReachability(
        engine::Application::NetworkReachability::ReachableViaLocalAreaNetwork);
}

} // namespace app
