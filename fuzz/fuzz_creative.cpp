// A house advert's creative file, read from its folder as every start reads data/ads.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/services/AdCreative.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
    static const fs::path folder = "/dev/shm/floorfall-fuzz-creative-" + std::to_string(::getpid());
    return folder;
}

// No screen shows more than this of a title or caption; the reader keeps no more.
constexpr size_t kMostBytes = 96 * 4;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool made = [] {
        fs::create_directories(Folder());
        return std::atexit([] { fs::remove_all(Folder()); }) == 0;
    }();
    (void)made;
    std::string text(reinterpret_cast<const char*>(data), size);
    std::ofstream(Folder() / "advert.json", std::ios::binary | std::ios::trunc) << text;
    std::vector<services::AdCreative> creatives;
    std::string error;
    if (services::LoadAdCreatives(Folder().string(), &creatives, &error)) {
        if (creatives.size() != 1) std::abort();
        const services::AdCreative& creative = creatives[0];
        if (creative.title.size() > kMostBytes || creative.caption.size() > kMostBytes) std::abort();
        if (creative.name != "advert") std::abort();
    } else if (error.empty() || error.find('\x1b') != std::string::npos) {
        std::abort();
    }
    return 0;
}
