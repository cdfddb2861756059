// Plain log lines without levels. Lines are echoed to stderr and kept in the current world until taken
// (the dump reads them); echo is the world's setting too.
#pragma once

#include <string>
#include <vector>

namespace engine::Log {
void Write(const std::string& line);
// The lines written since the previous call.
std::vector<std::string> TakeRecent();
void SetEcho(bool echoToStderr);
bool Echoes();
} // namespace engine::Log
