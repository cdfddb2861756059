// Script lines, as a script file or standard input gives them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/Script.h"

// Splits the input at newlines and parses each piece into a new command and error, so nothing
// carries over between lines.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        app::ScriptCommand command;
        std::string error;
        app::ParseScriptLine(line, &command, &error);
        // Without this exit, npos + 1 would wrap to 0 and the same text would be parsed forever.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return 0;
}
