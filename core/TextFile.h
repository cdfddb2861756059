// Reads a whole file as text: the one way the game reads level files, level lists and designs.
#pragma once

#include <string>

namespace core {

// Reads to the end of the stream, so a pipe such as /dev/stdin works as well as a file. On failure
// `error` says what went wrong ("cannot open the file: No such file or directory"); the caller names
// the file in its own message form.
bool ReadTextFile(const std::string& path, std::string& text, std::string& error);

} // namespace core
