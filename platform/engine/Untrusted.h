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
// Why a file was not read: none there, there but out of reach (permission, I/O error), or there but not
// what it may be (not a regular file, too large).
enum class FileProblem { None, Missing, Unreachable, Unusable };
// For the files the game keeps or is shipped with (never a pipe or a device): opens `path` without waiting
// on it, refuses anything but a regular file ("not a regular file: a fifo", ...) and one larger than
// `limit` before reading it, and never reads more than `limit` bytes.
bool ReadRegularFileAtMost(const std::string& path, size_t limit, std::string& text, std::string& error,
                           FileProblem* problem = nullptr);
// One line without its line feed, like std::getline, but a line longer than `limit` bytes is not kept:
// the rest of it is skipped and `tooLong` set. False at the end of the stream.
bool GetLineAtMost(std::istream& in, size_t limit, std::string& line, bool& tooLong);

} // namespace engine
