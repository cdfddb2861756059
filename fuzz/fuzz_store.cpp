// The storage file: opened as at every start, then written and opened again, which must give back the
// very same entries.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/World.h"

namespace {

namespace fs = std::filesystem;
using engine::Prefs::Kind;

// In memory, so the durable writes cost nothing.
const fs::path& Folder() {
    // The process id keeps fuzzers running side by side out of each other's folder.
    static const fs::path folder = "/dev/shm/floorfall-fuzz-store-" + std::to_string(::getpid());
    return folder;
}

// Flattens the entries into one string of key, kind letter and value, so two states compare in one
// step. The letter makes a change of kind show too: the integer 1 gives "i1", the string "1" gives
// "s1".
std::string Snapshot() {
    std::string all;
    for (const std::string& key : engine::Prefs::Keys()) {
        all += key + '\0';
        switch (engine::Prefs::KindOf(key)) {
        case Kind::Int:
            all += "i" + std::to_string(engine::Prefs::GetInt(key));
            break;
        case Kind::Float: {
            float value = engine::Prefs::GetFloat(key);
            char text[64];
            // %a writes the exact value in hexadecimal, so a rounding in the file cannot hide.
            // NaNs are replaced by a single one because their sign could print differently.
            std::snprintf(text, sizeof text, "f%a", std::isnan(value) ? NAN : value);
            all += text;
            break;
        }
        default:
            all += "s" + engine::Prefs::GetString(key);
        }
        all += '\0';
    }
    return all;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::World world;
    // A static initialiser runs once, on the first input, so the cleanup is registered a single
    // time.
    static const bool quiet = (engine::Log::SetEcho(false), std::atexit([] {
                                                                std::error_code ignored;
                                                                fs::remove_all(Folder(), ignored);
                                                            }) == 0);
    (void)quiet;
    std::error_code ignored;
    // Nothing the previous input left may be found by the next Open.
    fs::remove_all(Folder(), ignored);
    fs::create_directories(Folder());
    std::ofstream(Folder() / "prefs.json", std::ios::binary).write(reinterpret_cast<const char*>(data), size);

    engine::Prefs::Open(Folder().string());
    std::string read = Snapshot();
    if (!engine::Prefs::Save()) std::abort();
    engine::Prefs::Open(Folder().string());
    // The input itself may be damaged; only the entries read from it have to survive the round
    // trip.
    if (Snapshot() != read) std::abort();
    engine::Log::TakeRecent();
    return 0;
}
