// Outside text (a file's bytes, a script line, a flag) made safe to quote in a message, and read with a
// bound so that no file, pipe or device can exhaust memory.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

namespace engine {

// Bytes of outside text a message quotes before it cuts the rest to an ellipsis.
constexpr size_t kQuotedBytes = 80;

// `text` as printable UTF-8: control bytes (C0, DEL, C1) and invalid UTF-8 written as \xNN, a backslash as
// \\, and anything past `limit` bytes cut to "…"; a terminal shows it as it is and cannot be steered by it.
std::string Printable(std::string_view text, size_t limit = kQuotedBytes);
// Printable(text) between single quotes, the form messages quote a value in.
std::string Quoted(std::string_view text, size_t limit = kQuotedBytes);

// Reads the whole of `path` (a pipe or /dev/stdin too) when it holds at most `limit` bytes; otherwise
// false with "larger than N bytes" or why it cannot be read in `error`.
bool ReadFileAtMost(const std::string& path, size_t limit, std::string& text, std::string& error);
// One line without its line feed, like std::getline, but a line longer than `limit` bytes is not kept:
// the rest of it is skipped and `tooLong` set. False at the end of the stream.
bool GetLineAtMost(std::istream& in, size_t limit, std::string& line, bool& tooLong);

} // namespace engine
