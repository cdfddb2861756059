/*
 * Turns language names and environment settings into a Locale and back. SystemLocale passes three
 * variables to LocaleFromEnvironment, which picks the first one with text and judges it by its
 * language part alone.
 */
#include "core/Locale.h"

#include <cstdlib>
#include <string>

namespace core {

// On false, `locale` keeps the value it came in with.
bool ParseLocale(std::string_view name, Locale& locale) {
    if (name == "en")
        locale = Locale::English;
    else if (name == "zh")
        locale = Locale::Chinese;
    else
        return false;
    return true;
}

std::string_view LocaleName(Locale locale) {
    switch (locale) {
    case Locale::English:
        return "en";
    case Locale::Chinese:
        return "zh";
    case Locale::None:
        break;
    }
    return "";
}

Locale LocaleFromEnvironment(const char* lcAll, const char* lcMessages, const char* lang) {
    const char* chosen = nullptr;
    for (const char* value : {lcAll, lcMessages, lang})
        if (!chosen && value && *value) chosen = value;
    if (!chosen) return Locale::None;
    // A name without a separator, such as "zh", makes find_first_of return npos, and substr then
    // keeps it whole.
    std::string_view name(chosen);
    // "zh_CN.UTF-8" and "C.UTF-8" alike: the language is what comes before the territory and codeset.
    std::string_view language = name.substr(0, name.find_first_of("_.@-"));
    if (language == "C" || language == "POSIX") return Locale::None;
    if (language == "zh") return Locale::Chinese;
    return Locale::English;
}

Locale SystemLocale() {
    return LocaleFromEnvironment(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

} // namespace core
