/*
 * Keeps the list of tower looks, which of them are owned and which is in use, and moves it between
 * memory, preferences and the shipped file. ReadFile is strict and refuses a file with any fault,
 * while Load is lenient: it repairs a stored list against the shipped one through Mend and saves
 * the result. Both parse entries with ReadItem, which marks an unusable price with a value below
 * -1 for the later checks to catch. Load takes the object's contents at the call as the shipped
 * list, so the shop must be filled before it runs.
 */
#include "shop/TowerShopData.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/engine/Json.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Untrusted.h"
#include "platform/engine/World.h"

namespace {

using Json = nlohmann::ordered_json;

struct ShippedShop {
    TowerShopData data;
};

std::string Joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& part : parts)
        out += (out.empty() ? "" : "; ") + part;
    return out;
}

// One stored entry, or why it is not one.
bool ReadItem(const Json& entry, ItemData* item, std::string* problem) {
    // The key is tested before it is indexed, because operator[] on a const JSON object requires
    // the key to exist.
    if (!entry.is_object() || !entry.contains("towerName") || !entry["towerName"].is_string()) {
        *problem = "an entry without a look name";
        return false;
    }
    item->towerName = entry["towerName"].get<std::string>();
    auto purchased = entry.find("purchased");
    // A missing or non-boolean flag reads as not owned.
    item->purchased = purchased != entry.end() && purchased->is_boolean() && purchased->get<bool>();
    auto price = entry.find("price");
    bool whole = price != entry.end() && price->is_number_integer() && price->get<int64_t>() >= INT32_MIN &&
                 price->get<int64_t>() <= INT32_MAX;
    // INT32_MIN stands for "no usable price". A stored price of 12.5 becomes INT32_MIN, which is
    // below -1, so Mend puts the shipped price in its place. The range test above keeps the cast
    // from cutting off a larger number.
    item->price = whole ? static_cast<int>(price->get<int64_t>()) : INT32_MIN;
    return true;
}

} // namespace

// The shop belongs to the current world, and callers share it by reference: a change made through
// one is seen by the others.
TowerShopData& TowerShopData::Shipped() {
    return engine::World::Current().Local<ShippedShop>().data;
}

ItemData* TowerShopData::Find(const std::string& towerName) {
    for (ItemData& item : itemDatas)
        if (item.towerName == towerName) return &item;
    return nullptr;
}

void TowerShopData::Save() {
    Write();
    engine::Prefs::Save();
}

// Sets the preference value only; Save also calls Prefs::Save.
void TowerShopData::Write() {
    engine::Prefs::SetString(name, engine::Json::ToJson(*this));
}

// Changes memory only, so the caller has to Save or Write to keep the reset. The first look stays
// owned and becomes the one in use, the same rule that Mend and Unsound hold to. An empty list has
// no first look and keeps its selection.
void TowerShopData::ResetGameData() {
    for (ItemData& item : itemDatas)
        item.purchased = false;
    if (itemDatas.empty()) return;
    itemDatas[0].purchased = true;
    currentSelectTowerName = itemDatas[0].towerName;
}

namespace {

// What a key holds, as text whatever its kind.
std::string StoredText(const std::string& key) {
    // An int 5 gives "5" and a float 0.5 gives "0.500000"; reading by kind lets Load set aside a
    // value that was never text.
    switch (engine::Prefs::KindOf(key)) {
    case engine::Prefs::Kind::Int:
        return std::to_string(engine::Prefs::GetInt(key));
    case engine::Prefs::Kind::Float:
        return std::to_string(engine::Prefs::GetFloat(key));
    default:
        return engine::Prefs::GetString(key);
    }
}

} // namespace

void TowerShopData::Load() {
    // With nothing stored yet, the list in memory is written out first, and the rest of Load reads
    // it back like any other stored shop.
    if (!engine::Prefs::HasKey(name)) Save();
    // Copied before itemDatas is cleared below, because Mend needs the shipped names and prices to
    // compare with.
    const TowerShopData shipped = *this;
    Json stored;
    std::string error;
    std::vector<std::string> problems;
    // Each test relies on the one before it, so at most one problem is found here. This object is
    // still unchanged at that point, which is why the Save in the failure branch writes the
    // shipped shop.
    if (engine::Prefs::KindOf(name) != engine::Prefs::Kind::String)
        problems.push_back("not a text");
    else if (!engine::Json::Parse(engine::Prefs::GetString(name), &stored, &error))
        problems.push_back(engine::Printable(error, SIZE_MAX));
    else if (!stored.is_object() || !stored.contains("itemDatas") || !stored["itemDatas"].is_array())
        problems.push_back("no list of items");
    if (!problems.empty()) {
        // The text goes aside before the shipped shop is saved over it, for a person to look at.
        std::string aside = name + ".unreadable";
        engine::Prefs::SetString(aside, StoredText(name));
        engine::Log::Write("'" + name + "' is not shop data (" + Joined(problems) + "); kept as \"" + aside +
                           "\", the shipped shop is used");
        Save();
        return;
    }

    itemDatas.clear();
    for (const Json& entry : stored["itemDatas"]) {
        ItemData item;
        std::string problem;
        if (ReadItem(entry, &item, &problem))
            itemDatas.push_back(item);
        else
            problems.push_back(problem);
    }
    // A missing or non-text selection becomes an empty name, which Mend replaces with the first
    // look unless an owned item bears that name.
    auto current = stored.find("currentSelectTowerName");
    currentSelectTowerName =
        current != stored.end() && current->is_string() ? current->get<std::string>() : "";
    for (std::string& problem : Mend(shipped))
        problems.push_back(std::move(problem));
    // A list that needed no mending is not written back.
    if (!problems.empty()) {
        engine::Log::Write("'" + name + "' mended: " + Joined(problems));
        Save();
    }
    // Checked by position after mending, when the order is final. A second look priced at -1 now
    // costs 1000 coins, and its owned flag is left alone.
    if (itemDatas.size() > 1 && itemDatas[1].price == ItemData::kSocialPrice) {
        itemDatas[1].price = 1000;
        Save();
    }
}

// Keeps what is sound of the stored list, in its order, and takes the rest from the shipped one.
std::vector<std::string> TowerShopData::Mend(const TowerShopData& shipped) {
    std::vector<std::string> problems;
    std::vector<ItemData> kept;
    std::set<std::string> seen;
    // Works on a copy of each item, so a corrected price goes into the kept list.
    for (ItemData item : itemDatas) {
        const ItemData* known = nullptr;
        for (const ItemData& s : shipped.itemDatas)
            if (s.towerName == item.towerName) known = &s;
        if (!known) {
            problems.push_back("no floors for the look " + engine::Quoted(item.towerName) + ", dropped");
            continue;
        }
        // insert reports false for a name already seen. The later entry is dropped whole,
        // including its owned flag and price.
        if (!seen.insert(item.towerName).second) {
            problems.push_back(engine::Quoted(item.towerName) + " listed twice, the first kept");
            continue;
        }
        // -1 itself is valid as the social price; anything lower, including ReadItem's INT32_MIN,
        // takes the shipped price.
        if (item.price < ItemData::kSocialPrice) {
            problems.push_back(engine::Quoted(item.towerName) + " priced below -1, shipped price " +
                               std::to_string(known->price) + " kept");
            item.price = known->price;
        }
        kept.push_back(item);
    }
    itemDatas = std::move(kept);
    if (!shipped.itemDatas.empty()) {
        const ItemData& first = shipped.itemDatas.front();
        if (itemDatas.empty() || itemDatas.front().towerName != first.towerName) {
            // The first look may stand further down, so it is removed there before being inserted
            // in front, or it would be listed twice. Stored [B, A] with A shipped first becomes
            // [A, B], with A owned and at its shipped price.
            std::erase_if(itemDatas, [&](const ItemData& i) { return i.towerName == first.towerName; });
            ItemData owned = first;
            owned.purchased = true;
            itemDatas.insert(itemDatas.begin(), owned);
            problems.push_back("the first look " + engine::Quoted(first.towerName) +
                               " put back first, owned");
        } else if (!itemDatas.front().purchased) {
            itemDatas.front().purchased = true;
            problems.push_back("the first look " + engine::Quoted(first.towerName) +
                               " is owned by every player");
        }
    }
    // Looked up only now, because Find returns a pointer into itemDatas, which the insert and
    // erase above would invalidate. A look that was dropped or is not owned cannot stay in use.
    ItemData* inUse = Find(currentSelectTowerName);
    if (!itemDatas.empty() && (!inUse || !inUse->purchased)) {
        problems.push_back("the look in use " + engine::Quoted(currentSelectTowerName) +
                           " is not an owned item, " + engine::Quoted(itemDatas.front().towerName) + " used");
        currentSelectTowerName = itemDatas.front().towerName;
    }
    return problems;
}

// Returns the first fault found, or an empty string for a sound list. The empty-list test comes
// first because front() below needs an item.
std::string TowerShopData::Unsound(const TowerShopData& data) {
    if (data.itemDatas.empty()) return "no items";
    std::set<std::string> seen;
    for (const ItemData& item : data.itemDatas) {
        if (item.towerName.empty()) return "an item without a look name";
        if (!seen.insert(item.towerName).second) return "'" + item.towerName + "' listed twice";
        if (item.price < ItemData::kSocialPrice) return "'" + item.towerName + "' priced below -1";
    }
    if (!data.itemDatas.front().purchased) return "the first look is not owned";
    bool inUseOwned = false;
    for (const ItemData& item : data.itemDatas)
        inUseOwned = inUseOwned || (item.towerName == data.currentSelectTowerName && item.purchased);
    if (!inUseOwned) return "the look in use '" + data.currentSelectTowerName + "' is not an owned item";
    return "";
}

bool TowerShopData::ReadFile(const std::string& path, TowerShopData* out, std::string* error) {
    // The shipped list of a few dozen looks.
    constexpr size_t kShopFileBytes = 1 << 20;
    std::string text;
    std::string why;
    if (!engine::ReadRegularFileAtMost(path, kShopFileBytes, text, why)) {
        *error = path + ": cannot be read: " + why;
        return false;
    }
    Json parsed;
    if (!engine::Json::Parse(text, &parsed, &why)) {
        *error = path + ": " + why;
        return false;
    }
    if (!parsed.is_object() || !parsed.contains("itemDatas") || !parsed["itemDatas"].is_array()) {
        *error = path + ": expected an object with \"itemDatas\" and \"currentSelectTowerName\"";
        return false;
    }
    // Filled apart from *out, which is assigned only after every check has passed, so a failed
    // read leaves the caller's shop as it was.
    TowerShopData data;
    for (const Json& entry : parsed["itemDatas"]) {
        ItemData item;
        // ReadItem tolerates a missing price or flag, so both are demanded here. The number in the
        // message counts from 0: a bad third entry is "item 2". A whole price too large for an int
        // passes this test as INT32_MIN and is refused by Unsound.
        if (!ReadItem(entry, &item, &why) || !entry.contains("price") ||
            !entry["price"].is_number_integer() || !entry.contains("purchased") ||
            !entry["purchased"].is_boolean()) {
            *error = path + ": item " + std::to_string(data.itemDatas.size()) +
                     ": expected {\"towerName\", \"purchased\", \"price\"}";
            return false;
        }
        data.itemDatas.push_back(item);
    }
    if (parsed.contains("currentSelectTowerName") && parsed["currentSelectTowerName"].is_string())
        data.currentSelectTowerName = parsed["currentSelectTowerName"].get<std::string>();
    if (std::string problem = Unsound(data); !problem.empty()) {
        *error = path + ": " + problem;
        return false;
    }
    *out = std::move(data);
    return true;
}
