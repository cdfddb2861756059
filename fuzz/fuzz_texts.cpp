// A text table file, as data/text/ holds them: whatever the bytes, every line kept has a key the game asks
// for and a text of one short line, and every bad line is named by the file and its row.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/TextTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> problems;
    core::TextTable table = core::TextTable::Read(text, "t.txt", problems);
    size_t kept = 0;
    for (const std::string& key : core::TextTable::Keys()) {
        const std::string* line = table.Find(key);
        if (!line) continue;
        ++kept;
        if (line->empty() || line->size() > 120 || line->find('\n') != std::string::npos) std::abort();
    }
    if (kept != table.size()) std::abort();
    for (const std::string& problem : problems)
        if (problem.rfind("t.txt:", 0) != 0) std::abort();
    return 0;
}
