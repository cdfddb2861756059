// The names of the level scenes, in play order, for each variant.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/World.h"

struct LevelData {
    std::vector<std::string> controlVarientLevels;
    std::vector<std::string> aVarientLevels;

    // The lists every scene of the current world shares; the content loader fills them.
    static LevelData& Shipped() { return engine::World::Current().Local<LevelData>(); }
};
