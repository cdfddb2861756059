// Plain log lines without levels. Lines are echoed to stderr and kept until taken (the dump reads them).
#pragma once

#include <string>
#include <vector>

namespace engine::Log {
void Write(const std::string& line);
// The lines written since the previous call.
std::vector<std::string> TakeRecent();
void SetEcho(bool echoToStderr);
} // namespace engine::Log
