// The saved record under "data": read at every start, salvaged member by member, and judged by `prefs set`.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/GameData.h"
#include "core/SaveManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::World world;
    engine::Log::SetEcho(false);
    std::string text(reinterpret_cast<const char*>(data), size);
    // Never opened: the storage stays in memory and a save is refused at once (with a line on stderr,
    // cheaper than any write).
    engine::Prefs::DeleteAll();
    engine::Prefs::SetString("data", text);
    GameData record = GameData::ShippedValues();
    SaveManager::Load(record);
    // Whatever the text held, the record read is a sound one.
    if (record.level < 0 || record.levelLoop < 0 || record.coin < 0 ||
        (record.aBVarient != ABVarient::Test4_Control && record.aBVarient != ABVarient::Test4_A))
        std::abort();
    SaveManager::Unsound(text);
    engine::Log::TakeRecent();
    return 0;
}
