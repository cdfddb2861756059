// The first stage of reading a level file: the text cut into a header and one cell per tower and row,
// nothing understood yet. It is lenient on purpose (what `level read` prints): cells are kept as written,
// a line may have more cells than the header, a single tower is fine. The checks in LevelFile come after.
#pragma once

#include <string>
#include <vector>

namespace content {

struct LevelTable {
    struct Column {
        std::string name;               // the header cell as written
        std::vector<std::string> cells; // cells[r] is on line r + 2; every line has one per column
    };
    std::vector<Column> columns;
};

// One line of a level file's error: FILE:ROW:CELL: what is wrong. ROW is the 1-based line number (the
// header is line 1) and CELL the 1-based cell number on that line.
std::string LevelError(const std::string& file, int row, int cell, const std::string& what);

// Every line is trimmed and split at each comma. Blank lines at the end carry no floors. On failure
// `error` is one LevelError line and `out` is untouched.
bool ReadLevelTable(const std::string& text, const std::string& fileName, LevelTable& out,
                    std::string& error);
bool LoadLevelTable(const std::string& path, LevelTable& out, std::string& error);
// The file's text as it stands, or `error` as the one LevelError line LoadLevelTable gives for a file
// it cannot read.
bool ReadLevelText(const std::string& path, std::string& text, std::string& error);

} // namespace content
