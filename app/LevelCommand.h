// The designer's side of `floorfall level`: a design file in, a level's CSV text out, and a level file
// read back into its columns. The reading and writing live in content/levels.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace app {

// `level generate DESIGN.json [--seed N]`: the level text on `out`, with a final line feed so shells
// behave. Exit status 0, or 2 with one line on `err`.
int RunLevelGenerate(const std::string& designPath, uint32_t seed, std::ostream& out, std::ostream& err);

// `level read FILE.csv`: the columns as JSON, one tower a line. Exit status 0, or 2 with one line on `err`.
int RunLevelRead(const std::string& csvPath, std::ostream& out, std::ostream& err);

} // namespace app
