// Whether a window can really be shown, asked before opening one: SDL falls back to its offscreen driver
// when the named display does not answer, and a display behind a dead network can hang the asker.
#pragma once

#include <chrono>
#include <string>

namespace render {

// True when DISPLAY or WAYLAND_DISPLAY names a display that SDL can open within `timeout`. Otherwise
// `why` is one line saying what is wrong. Asks in a child process, so a hang costs only the timeout.
bool DisplayAnswers(std::chrono::milliseconds timeout, std::string& why);

} // namespace render
