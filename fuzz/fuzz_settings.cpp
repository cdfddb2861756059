// The services settings document (services.json) and one --service override.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/services/ServiceSettings.h"

// Loads the input as a settings file, then parses the same bytes as an override on top of whatever
// was loaded.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path =
        "/dev/shm/floorfall-fuzz-services-" + std::to_string(::getpid()) + ".json";
    static const bool cleaned = std::atexit([] { std::remove(path.c_str()); }) == 0;
    (void)cleaned;
    std::string text(reinterpret_cast<const char*>(data), size);
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // the loader opens it.
    std::ofstream(path, std::ios::binary) << text;
    services::ServiceSettings settings;
    std::string error;
    services::LoadServiceSettingsFile(path, settings, &error);
    services::ParseServiceOverride(text, settings, &error);
    return 0;
}
