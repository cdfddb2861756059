// The shop's stored data ("Tower Shop Data"): read and mended against the shipped list at every level start.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/World.h"
#include "shop/TowerShopData.h"

namespace {

const TowerShopData& ShippedList() {
    static const TowerShopData shipped = [] {
        TowerShopData data;
        std::string error;
        if (!TowerShopData::ReadFile("data/shop/tower_shop.json", &data, &error)) {
            std::fprintf(stderr, "fuzz_shop: %s (run from the repository's top folder)\n", error.c_str());
            std::abort();
        }
        return data;
    }();
    return shipped;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::World world;
    engine::Log::SetEcho(false);
    // Never opened: the storage stays in memory and a save is refused at once.
    engine::Prefs::DeleteAll();
    engine::Prefs::SetString(TowerShopData::kAssetName,
                             std::string(reinterpret_cast<const char*>(data), size));
    TowerShopData shop = ShippedList();
    shop.Load();
    // Whatever was stored, the shop in use is a sound one, and what it stored again reads back unchanged.
    if (!TowerShopData::Unsound(shop).empty()) std::abort();
    std::string stored = engine::Prefs::GetString(TowerShopData::kAssetName);
    TowerShopData again = ShippedList();
    again.Load();
    if (engine::Prefs::GetString(TowerShopData::kAssetName) != stored) std::abort();
    engine::Log::TakeRecent();
    return 0;
}
