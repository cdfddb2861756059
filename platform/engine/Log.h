// Plain log lines without levels. Lines are kept in the current world until taken (the dump reads them)
// and echoed to stderr as the world's echo says: every line, only the problems a user must hear of, or
// nothing.
#pragma once

#include <string>
#include <vector>

namespace engine::Log {

enum class Echo { Nothing, Problems, Everything };

void Write(const std::string& line);
// A line about something a user must hear of even when the log is not echoed: a save that failed, a file
// set aside or not written. Kept like any line; on stderr unless the echo is Nothing.
void Problem(const std::string& line);
// The lines written since the previous call.
std::vector<std::string> TakeRecent();
void SetEcho(Echo echo);
// true: every line; false: the problems only.
void SetEcho(bool echoToStderr);

} // namespace engine::Log
