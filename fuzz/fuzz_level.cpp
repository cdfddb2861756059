// A level file: the lenient table read, then every check with all faults listed, as `level check` does.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "content/levels/CSVReader.h"
#include "content/levels/LevelFile.h"
#include "content/levels/LevelTable.h"
#include "platform/engine/World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::World world; // the reader is a component, which lives in a world
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    content::LevelTable table;
    if (content::ReadLevelTable(text, "fuzz.csv", table, error)) {
        content::LevelLayout layout;
        std::vector<std::string> all;
        content::CheckLevelTable(table, "fuzz.csv", layout, error, &all);
    }
    content::LevelLayout layout;
    content::ParseLevelText(text, "fuzz.csv", layout, error);
    // `level read`'s record of each column's cells.
    CSVReader reader;
    reader.ReadText(text, "fuzz.csv", error);
    return 0;
}
