// In the browser a web link opens in a new tab, away from the game.
#include "app/Browser.h"

#include <emscripten.h>

namespace app {
namespace {

// The page's JavaScript, laid out by hand.
// clang-format off
EM_JS(void, OpenTab, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });
// clang-format on

} // namespace

void OpenInBrowser(const std::string& url) {
    // Only links of the web reach this far; the check is repeated so no script address is ever opened.
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return;
    OpenTab(url.c_str());
}

} // namespace app
