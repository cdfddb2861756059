// The names of the level scenes, in play order, for each variant.
#pragma once

#include <string>
#include <vector>

struct LevelData {
    std::vector<std::string> controlVarientLevels;
    std::vector<std::string> aVarientLevels;

    // The lists every scene shares; the content loader fills them.
    static LevelData& Shipped() {
        static LevelData shipped;
        return shipped;
    }
};
