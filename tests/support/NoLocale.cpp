// The tests run without a locale whatever the machine's: a developer's LANG=zh_CN.UTF-8 or CI's
// LANG=en_US.UTF-8 would otherwise change the texts every dump shows. A test that wants one sets it itself
// (ScopedEnv) or passes --lang. Done before main, so the games the tests start as processes inherit it too.
// LANG is C.UTF-8, which the game reads as no locale, rather than unset: a window opened with no locale at
// all leaves LeakSanitizer's tracer crashing as the process ends.
#include <cstdlib>
#include <initializer_list>

namespace {

const bool kLocaleCleared = [] {
    for (const char* name : {"LC_ALL", "LC_MESSAGES"})
        ::unsetenv(name);
    ::setenv("LANG", "C.UTF-8", 1);
    return true;
}();

} // namespace
