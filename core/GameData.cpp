#include "core/GameData.h"

#include "platform/engine/World.h"

namespace {

// One per world, so a new run starts from the shipped values.
struct ShippedGameData {
    GameData data = GameData::ShippedValues();
};

} // namespace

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
    return engine::World::Current().Local<ShippedGameData>().data;
}
