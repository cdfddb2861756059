// The designer's side of `floorfall level`: a design file in, a level's CSV text out, a level file read
// back into its columns, and level files checked as play checks them and then played by the bot. The
// reading and writing live in content/levels.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace app {

// `level generate DESIGN.json [--seed N] [--check]`: the level text on `out`, with a final line feed so
// shells behave. A design whose level the game would refuse is refused. With `check`, the text is then
// checked as `level check` checks a file, its lines on `err`, and a level no order of drags wins is
// refused, with nothing on `out`. Exit status 0, or 2 with one line on `err`.
int RunLevelGenerate(const std::string& designPath, uint32_t seed, std::ostream& out, std::ostream& err,
                     bool check = false);

// `level generate DESIGN.json [--seed N] --find-seed [COUNT]`: tries the seeds from `firstSeed` on, at most
// `count` of them, and writes the level of the first one whose level passes the check (no warning) on `out`,
// saying on `err` which seed it was. Exit status 0; 1 when no seed passes, with one line naming the seeds
// tried and what the last one's check found; 2 for a design the game would refuse.
int RunLevelFindSeed(const std::string& designPath, uint32_t firstSeed, int count, std::ostream& out,
                     std::ostream& err);

// `level read FILE.csv`: the columns as JSON, one tower a line. Exit status 0, or 2 with one line on `err`.
int RunLevelRead(const std::string& csvPath, std::ostream& out, std::ostream& err);

// `level check FILE.csv... [--json]`: each file refused as play refuses it (one FILE:ROW:CELL line on
// `err`), else warned about (one "FILE: warning: ..." line each on `err`), then on `out` one
// "FILE: ok ..." line when nothing is wrong and one "FILE: solver: ..." line when some order of drags
// wins. With `json`, one JSON object a file on `out` says all of it. Exit status 2 when any file is
// refused, otherwise 0.
int RunLevelCheck(const std::vector<std::string>& paths, std::ostream& out, std::ostream& err,
                  bool json = false);

} // namespace app
