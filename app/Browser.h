// Hands a web link to the desktop's opener. The link is one argument of the opener, never a shell line.
#pragma once

#include <string>

namespace app {

// Starts xdg-open with `url` and does not wait for it; a failure to start is one log line.
void OpenInBrowser(const std::string& url);

} // namespace app
