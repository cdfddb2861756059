// The designer's side of `floorfall level`: a design file in, a level's CSV text out, and a level file
// read back into its columns.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "towers/CSVCreator.h"

namespace app {

// Reads a design file (docs/levels.md, "The designer's input") into towers and floor entries. On failure
// returns false with one line in *error: "FILE: what is wrong (at towers[2].floors[1])".
bool ReadDesign(const std::string& text, const std::string& fileName, CSVCreator* creator,
                std::string* error);

// The designer's steps on a read design, with the engine's generator seeded by `seed`: prices the
// enemies over all floors in column order (the hero's tower first), moves stray upgrades, shuffles.
std::string GenerateLevelText(CSVCreator& creator, uint32_t seed);

// `level generate DESIGN.json [--seed N]`: the level text on `out`, with a final line feed so shells
// behave. Exit status 0, or 2 with one line on `err`.
int RunLevelGenerate(const std::string& designPath, uint32_t seed, std::ostream& out, std::ostream& err);

// `level read FILE.csv`: the columns as JSON, one tower a line. Exit status 0, or 2 with one line on `err`.
int RunLevelRead(const std::string& csvPath, std::ostream& out, std::ostream& err);

} // namespace app
