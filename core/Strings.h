// Small text helpers for every reader of outside text (level files, level lists, scripts, the command line).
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

// "1 cell", "3 cells": the count and the word that fits it.
std::string Counted(long long count, std::string_view one, std::string_view many);

// The candidates a mistyped `word` of three letters or more most likely meant: those fewest edits away (case
// aside), at most a third of its length and at least one; none when nothing is that near.
std::vector<std::string> Nearest(std::string_view word, const std::vector<std::string>& candidates);
// " (did you mean 'play'?)", or "" when Nearest finds nothing.
std::string DidYouMean(std::string_view word, const std::vector<std::string>& candidates);

} // namespace core
