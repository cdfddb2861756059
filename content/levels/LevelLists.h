// The two lists of level names, levels/control.txt and levels/a.txt in the data folder: one name a
// line in play order, '#' starts a comment; the name control_002 means levels/control_002.csv.
#pragma once

#include <string>
#include <vector>

#include "core/LevelData.h"

namespace content {

// On failure `error` is one line, FILE:ROW:CELL: what is wrong (the cell is always 1), and `names` is
// untouched.
bool ReadLevelList(const std::string& path, std::vector<std::string>& names, std::string& error);
// Both lists of the data folder `folder`.
bool ReadLevelLists(const std::string& folder, LevelData& lists, std::string& error);

// Where the level file of a listed name lies.
std::string LevelFilePath(const std::string& folder, const std::string& name);

} // namespace content
