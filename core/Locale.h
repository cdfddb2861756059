// The language the game's own texts are shown in: the system's, unless the command line names one. With
// none (no locale set, C or POSIX: tests and CI) the texts stand as they always have.
#pragma once

#include <string_view>

namespace core {

enum class Locale { None, English, Chinese };

// "en" or "zh", as --lang takes them; false for anything else.
bool ParseLocale(std::string_view name, Locale& locale);
// "en", "zh", or "" for none: the table file's name, and what a replay keeps.
std::string_view LocaleName(Locale locale);

// The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty decides, as for any program: C and
// POSIX (with or without a codeset) are none, zh... is Chinese, any other language English.
Locale LocaleFromEnvironment(const char* lcAll, const char* lcMessages, const char* lang);
// The same on this process's environment (in the browser, LANG carries the page's navigator.language).
Locale SystemLocale();

} // namespace core
