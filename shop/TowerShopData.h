// The shop's data asset: the looks for sale in shop order and the look in use. Stored as one JSON text under
// the asset's name; the stored list replaces the shipped one, once it has been checked.
#pragma once

#include <string>
#include <vector>

#include "shop/ItemData.h"

class TowerShopData {
  public:
    static constexpr const char* kAssetName = "Tower Shop Data";

    // The storage key.
    std::string name = kAssetName;
    std::vector<ItemData> itemDatas;
    std::string currentSelectTowerName;

    template <class V> void Members(V& v) {
        v("itemDatas", itemDatas);
        v("currentSelectTowerName", currentSelectTowerName);
    }

    // Writes the JSON text under the asset's name and flushes the storage at once.
    void Save();
    // Writes the JSON text into the storage only, for a caller that saves it with other keys in one go.
    void Write();
    // Stores the shipped values when nothing is stored yet, then reads the stored text. What is unsound in
    // it (not shop data, an entry that is not a look, a duplicate, a look the game has no floors for, a
    // price below -1, a missing or unowned first look, a look in use that is not owned) is mended from the
    // shipped values and stored again, with one log line. A second item priced -1 costs 1000 from now on.
    void Load();
    // Only the first look owned, and in use. Does not save.
    void ResetGameData();

    ItemData* Find(const std::string& towerName);

    // The shipped asset of this run, as read from the game's data folder.
    static TowerShopData& Shipped();
    // Reads a shipped asset file (the storage format). On failure *error is "FILE: what is wrong".
    static bool ReadFile(const std::string& path, TowerShopData* out, std::string* error);
    // Why shipped data cannot be used (no items, a duplicate, a price below -1, the first look not owned,
    // the look in use not owned); empty when it can.
    static std::string Unsound(const TowerShopData& data);

  private:
    std::vector<std::string> Mend(const TowerShopData& shipped);
};
