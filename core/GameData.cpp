#include "core/GameData.h"

void GameData::ResetGameData() {
    coin = 0;
    level = 0;
    levelLoop = 0;
}

GameData GameData::ShippedValues() {
    GameData data;
    data.vibration = true;
    return data;
}

GameData& GameData::Shipped() {
    static GameData shipped = ShippedValues();
    return shipped;
}
