/*
 * Cuts level text into a table of raw cells, turning the file's rows into one list of cells per
 * tower. LoadLevelTable chains ReadLevelText and ReadLevelTable, and a failure in either comes
 * back as one LevelError line.
 */
#include "content/levels/LevelTable.h"

#include "core/Strings.h"
#include "core/TextFile.h"
#include "platform/engine/Untrusted.h"

namespace content {

std::string LevelError(const std::string& file, int row, int cell, const std::string& what) {
    return engine::Printable(file) + ":" + std::to_string(row) + ":" + std::to_string(cell) + ": " + what;
}

bool ReadLevelTable(const std::string& text, const std::string& fileName, LevelTable& out,
                    std::string& error) {
    std::vector<std::string> lines = core::Split(text, '\n');
    // Editors end files with a line feed, some with blank lines after it.
    while (!lines.empty() && core::Trim(lines.back()).empty())
        lines.pop_back();
    // Must come before the first line is looked at, since dropping blank lines can leave none.
    if (lines.empty()) {
        error = LevelError(fileName, 1, 1, "the level file is empty");
        return false;
    }
    if (core::Trim(lines.front()).empty()) {
        error = LevelError(fileName, 1, 1, "no header line");
        return false;
    }

    // Filled on the side and moved to `out` only at the end, so a bad line halfway leaves the
    // caller's table as it was.
    LevelTable table;
    for (std::string& name : core::Split(core::Trim(lines.front()), ','))
        table.columns.push_back({std::move(name), {}});
    for (size_t r = 1; r < lines.size(); ++r) {
        std::vector<std::string> cells = core::Split(core::Trim(lines[r]), ',');
        if (cells.size() < table.columns.size()) {
            // A short line is reported at its first missing cell.
            int row = static_cast<int>(r) + 1;
            // With 4 header cells and 2 on the line, the error points at cell 3.
            int cell = static_cast<int>(cells.size()) + 1;
            error = LevelError(fileName, row, cell,
                               "the line has " +
                                   core::Counted(static_cast<long long>(cells.size()), "cell", "cells") +
                                   ", the header has " + std::to_string(table.columns.size()));
            return false;
        }
        // Runs to the header's width, so cells beyond it are dropped.
        for (size_t c = 0; c < table.columns.size(); ++c)
            table.columns[c].cells.push_back(std::move(cells[c]));
    }
    out = std::move(table);
    return true;
}

bool ReadLevelText(const std::string& path, std::string& text, std::string& error) {
    if (core::ReadTextFile(path, text, error)) return true;
    // The reader's message becomes the text after the place, which is always 1:1 here.
    error = LevelError(path, 1, 1, error);
    return false;
}

bool LoadLevelTable(const std::string& path, LevelTable& out, std::string& error) {
    std::string text;
    return ReadLevelText(path, text, error) && ReadLevelTable(text, path, out, error);
}

} // namespace content
