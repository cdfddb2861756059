// A remote-values answer: fetched from the `remote.values` file, activated, and read by the ad settings'
// reader as every start reads them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/services/AppPlatform.h"
#include "platform/services/DeliveryQueue.h"
#include "platform/services/EventLog.h"
#include "platform/services/Owner.h"
#include "platform/services/ServiceSettings.h"
#include "sdk/FirebaseController.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The process id in the name keeps fuzzer processes running side by side from writing over
    // each other's file. Being static, the path is built on the first input and reused by the
    // later ones.
    static const std::string path = "/dev/shm/floorfall-fuzz-remote-" + std::to_string(::getpid()) + ".json";
    // Static, so the removal is registered once and not per input. The path is constructed before
    // the registration, so at exit the handler runs before the string it reads is destroyed.
    static const bool cleaned = std::atexit([] { std::remove(path.c_str()); }) == 0;
    (void)cleaned;
    static engine::World world;
    engine::Log::SetEcho(false);
    // The temporary stream closes at the end of this statement, so the bytes are flushed before
    // the fetch below.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        << std::string(reinterpret_cast<const char*>(data), size);
    services::ServiceSettings settings;
    settings.remoteFetch = "success";
    settings.remoteValues = path;
    settings.remoteFetchSeconds = 0;
    services::EventLog log;
    services::DeliveryQueue deliveries;
    services::AppPlatform app(settings, log, deliveries);
    services::Owner owner;
    bool fetched = false, activated = false;
    app.Fetch(0, owner, [&] { fetched = true; });
    deliveries.Pump(1);
    // The fetch has to call back whatever the bytes are; a flag still false after the pump counts
    // as a failure.
    if (!fetched) std::abort();
    app.Activate(owner, [&] { activated = true; });
    deliveries.Pump(2);
    if (!activated) std::abort();
    for (const char* key : {"int_ad_delay", "app_open_ad_delay"}) {
        if (auto delay = Vessly::FirebaseController::DelayFromRemote(key, app.Value(key));
            delay && *delay < 0)
            std::abort();
    }
    engine::Log::TakeRecent();
    return 0;
}
