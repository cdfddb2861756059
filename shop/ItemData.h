// One look for sale: its name (a floor look), whether the player owns it, and its price in coins (-1: the
// social button unlocks it instead).
#pragma once

#include <string>

struct ItemData {
    std::string towerName;
    bool purchased = false;
    int price = 0;

    static constexpr int kSocialPrice = -1;

    template <class V> void Members(V& v) {
        v("towerName", towerName);
        v("purchased", purchased);
        v("price", price);
    }
};
