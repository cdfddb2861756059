// Reads a whole file as text: the one way the game reads level files, level lists and designs.
#pragma once

#include <cstddef>
#include <string>

namespace core {

// The most a level file, level list or design may hold: far beyond the few kilobytes the largest holds.
constexpr size_t kTextFileLimit = 1 << 20;

// Reads to the end of the stream, so a pipe such as /dev/stdin works as well as a file, but never more
// than kTextFileLimit bytes (so /dev/zero is refused too). On failure `error` says what went wrong
// ("cannot open the file: No such file or directory"); the caller names the file in its own message form.
bool ReadTextFile(const std::string& path, std::string& text, std::string& error);

} // namespace core
