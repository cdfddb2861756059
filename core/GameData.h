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
    // Coin sums and multiples stop at the 32-bit limits rather than wrap into a nonsense balance.
    static int Coins(long long amount) {
        return amount > INT_MAX ? INT_MAX : amount < INT_MIN ? INT_MIN : static_cast<int>(amount);
    }
    static int AddCoins(int coin, long long amount) { return Coins(static_cast<long long>(coin) + amount); }

    // The values a new installation starts with.
    static GameData ShippedValues();
    // The record every scene shares; it keeps its values from scene to scene.
    static GameData& Shipped();
};
