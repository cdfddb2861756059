// The player's saved progress. One shared instance lives for the whole run; SaveManager stores it.
#pragma once

#include <climits>

#include "core/ABVarient.h"

struct GameData {
    int level = 0;
    int levelLoop = 0;
    int coin = 0;
    bool retryButton = false;
    bool vibration = false;
    bool setABVarient = false;
    ABVarient aBVarient = ABVarient::Test4_Control;

    void ResetGameData();

    // The stored members, in this order.
    template <class V> void Members(V& v) {
        v("level", level);
        v("levelLoop", levelLoop);
        v("coin", coin);
        v("retryButton", retryButton);
        v("vibration", vibration);
        v("setABVarient", setABVarient);
        v("aBVarient", aBVarient);
    }

    // Counters stop here rather than wrap: the level shown is levelLoop + 1, which must still be a number.
    static constexpr int kCounterMax = INT_MAX - 1;
    static int CountUp(int counter) { return counter < kCounterMax ? counter + 1 : kCounterMax; }

    // The values a new installation starts with.
    static GameData ShippedValues();
    // The record every scene shares; it keeps its values from scene to scene.
    static GameData& Shipped();
};
