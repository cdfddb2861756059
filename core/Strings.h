// Small text helpers for every reader of outside text (level files, level lists, scripts).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace core {

// Space, tab, carriage return, line feed, form feed or vertical tab.
bool IsSpace(char c);

// `text` without white space at either end: a view into `text`, so keep `text` alive.
std::string_view Trim(std::string_view text);

// Every piece between separators, empty ones kept: "a,,b" gives "a", "", "b" and "" gives one "".
std::vector<std::string> Split(std::string_view text, char separator);

// A float's plain text form: up to 7 significant digits, no trailing zeros ("12.5", "-50", "1e+10").
std::string FloatText(float value);

} // namespace core
