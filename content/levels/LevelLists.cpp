/*
 * Reads the two level lists and turns a listed name into the path of its level file.
 * ReadLevelLists runs ReadLevelList once for each list, and a fault in either fails the whole
 * read.
 */
#include "content/levels/LevelLists.h"

#include "content/levels/LevelTable.h"
#include "core/Strings.h"
#include "core/TextFile.h"
#include "platform/engine/Untrusted.h"

namespace content {

bool ReadLevelList(const std::string& path, std::vector<std::string>& names, std::string& error) {
    std::string text;
    if (!core::ReadTextFile(path, text, error)) {
        error = LevelError(path, 1, 1, error);
        return false;
    }
    std::vector<std::string> read;
    int row = 0;
    for (const std::string& line : core::Split(text, '\n')) {
        ++row;
        // With no '#', find gives npos and substr keeps the whole line; "control_002 # easy"
        // becomes "control_002".
        std::string name(core::Trim(std::string_view(line).substr(0, line.find('#'))));
        if (name.empty()) continue;
        // LevelFilePath puts the name straight into a path, so a separator or leading dot, as in
        // "../x", is refused.
        if (name.find_first_of("/\\") != std::string::npos || name.front() == '.') {
            error = LevelError(path, row, 1, engine::Quoted(name) + " is not a level name");
            return false;
        }
        read.push_back(name);
    }
    if (read.empty()) {
        error = LevelError(path, 1, 1, "the list names no level");
        return false;
    }
    names = std::move(read);
    return true;
}

bool ReadLevelLists(const std::string& folder, LevelData& lists, std::string& error) {
    // Filled first, so a fault in the second list leaves `lists` unchanged.
    LevelData read;
    if (!ReadLevelList(folder + "/levels/control.txt", read.controlVarientLevels, error)) return false;
    if (!ReadLevelList(folder + "/levels/a.txt", read.aVarientLevels, error)) return false;
    lists = std::move(read);
    return true;
}

std::string LevelFilePath(const std::string& folder, const std::string& name) {
    return folder + "/levels/" + name + ".csv";
}

} // namespace content
