// The designer's input: a design file of towers and floor entries (docs/levels.md, "The designer's
// input") read into the level generator, and the generator's steps that turn it into a level's text.
#pragma once

#include <cstdint>
#include <string>

#include "content/levels/CSVCreator.h"

namespace content {

// On failure returns false with one line in `error`: "FILE: what is wrong (at towers[2].floors[1])",
// and leaves `creator` untouched.
bool ReadDesign(const std::string& text, const std::string& fileName, CSVCreator& creator,
                std::string& error);
bool LoadDesign(const std::string& path, CSVCreator& creator, std::string& error);

// The designer's steps on a read design, with the engine's generator seeded by `seed`: prices the
// enemies over all floors in column order (the hero's tower first), moves stray upgrades, shuffles.
std::string GenerateLevelText(CSVCreator& creator, uint32_t seed);

} // namespace content
