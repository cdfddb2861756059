#include "app/Browser.h"

#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

#include "platform/engine/Log.h"

extern char** environ;

namespace app {

void OpenInBrowser(const std::string& url) {
    // Only links of the web reach this far; the check is repeated so nothing else is ever started.
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return;
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    // Openers started before and finished since are reaped here; the game never waits for one.
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    pid_t pid = 0;
    int failed = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (failed) engine::Log::Write("cannot start xdg-open for " + url + ": " + std::strerror(failed));
}

} // namespace app
