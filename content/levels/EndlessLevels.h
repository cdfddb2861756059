// Levels past the end of a list, made as the player reaches them from the designs of the list's last ten
// levels: level N plays the design whose own level stands where N stands in its ten (so the boss comes on
// every tenth level and the chest on every fifth of ten), its powers doubled every ten levels past the end
// of the list up to a ceiling, a tower of small enemies more before it every thirty, shuffled by seed N.
// The solver proves each one before it is played.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/levels/CSVCreator.h"

namespace content {

class EndlessLevels {
  public:
    // One of the last ten levels: its design, and its shipped text to fall back on.
    struct Source {
        std::string designPath;
        CSVCreator design;
        std::string levelText;
        int number = 0; // the level it is, from 1
    };
    struct Made {
        std::string text;
        uint32_t seed = 0;
        int tries = 0;         // seeds tried
        int solved = 0;        // of them, the levels the solver was asked about
        bool fallback = false; // no seed gave a level the solver wins: the shipped level plays
    };
    static constexpr int kBand = 10;
    // Seeds tried before the shipped level plays instead; only a level shaped as its design is solved.
    static constexpr int kSeeds = 400;
    // No power of a design grows past this, so a hero at the end of its level stays inside a cell's range.
    static constexpr float kCeiling = 2e8f;
    static constexpr int kMostWarmUps = 3;

    EndlessLevels() = default;
    EndlessLevels(std::vector<Source> sources, int listed);

    // The designs of the last ten of `names`, beside their checked texts (`texts[i]` for `names[i]`).
    // Without a design file for each of them there is no endless play, and `out` stays empty; a design
    // that cannot be read is an error.
    static bool Load(const std::string& folder, const std::vector<std::string>& names,
                     const std::vector<std::string>& texts, EndlessLevels& out, std::string& error);

    bool Endless() const { return !sources_.empty(); }
    int Listed() const { return listed_; }
    // The level of number `number` (past the list's end); the same number gives the same level everywhere.
    Made Make(int number) const;
    // What a power of the design is multiplied by at that number.
    float Factor(const Source& source, int number) const;
    // The towers of small enemies put before the design's own at that number: one more every thirty
    // levels past the list, as the shipped lists grow a tower.
    int WarmUps(int number) const;
    const Source& SourceOf(int number) const;

  private:
    std::vector<Source> sources_;
    int listed_ = 0;
};

} // namespace content
