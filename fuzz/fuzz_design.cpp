// A design file: read as `level generate` reads it, and a small sound one generated into a level that the
// game's own checks must accept or refuse in one line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/levels/CSVCreator.h"
#include "content/levels/LevelDesign.h"
#include "content/levels/LevelFile.h"
#include "platform/engine/World.h"

namespace {
// Generation is linear in the floors; more than this only slows the fuzzer down.
constexpr size_t kMostFloors = 64;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::World world;
    std::string text(reinterpret_cast<const char*>(data), size);
    CSVCreator creator;
    std::string error;
    if (!content::ReadDesign(text, "fuzz.json", creator, error)) return 0;
    size_t floors = 0;
    for (const auto& tower : creator.towerDatas)
        floors += tower.floorDatas.size();
    if (floors > kMostFloors) return 0;
    std::string level = content::GenerateLevelText(creator, 1);
    content::LevelLayout layout;
    content::ParseLevelText(level, "generated.csv", layout, error);
    return 0;
}
