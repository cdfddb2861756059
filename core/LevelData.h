// The names of the level scenes, in play order, for each variant.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/World.h"

struct LevelData {
    std::vector<std::string> controlVarientLevels;
    std::vector<std::string> aVarientLevels;
    // The scene that plays every level past the end of that list, made as it is reached; empty where the
    // list has no endless play and starts over from its 73rd level instead.
    std::string controlEndlessScene;
    std::string aEndlessScene;

    // The lists every scene of the current world shares; the content loader fills them.
    static LevelData& Shipped() { return engine::World::Current().Local<LevelData>(); }
};
