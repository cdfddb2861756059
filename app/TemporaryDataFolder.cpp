#include "app/TemporaryDataFolder.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "platform/engine/StoreFiles.h"

namespace app {
namespace {

// What a signal handler may remove: the folder and the storage files a run writes into it, as plain
// C strings made before any signal can come.
struct Leftovers {
    char folder[512] = "";
    char storage[540] = "";
    char partial[544] = "";
};
Leftovers leftovers;
const int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
bool handled[3] = {};

// Ctrl-C ends an interactive run too: clean up with calls a signal handler may make, then end as asked.
extern "C" void RemoveAndEnd(int signal) {
    ::unlink(leftovers.partial);
    ::unlink(leftovers.storage);
    ::rmdir(leftovers.folder);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

TemporaryDataFolder::TemporaryDataFolder() {
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) return;
    std::string pattern = (base / "floorfall-run-XXXXXX").string();
    if (pattern.size() >= sizeof leftovers.folder || !::mkdtemp(pattern.data())) return;
    path_ = pattern;
    engine::StoreFiles::SetThrowawayFolder(path_);
    std::snprintf(leftovers.folder, sizeof leftovers.folder, "%s", path_.c_str());
    std::snprintf(leftovers.storage, sizeof leftovers.storage, "%s/prefs.json", path_.c_str());
    std::snprintf(leftovers.partial, sizeof leftovers.partial, "%s/prefs.json.tmp", path_.c_str());
    // A signal ignored on purpose (nohup) stays ignored.
    for (int i = 0; i < 3; ++i) {
        handled[i] = std::signal(kEndingSignals[i], RemoveAndEnd) != SIG_IGN;
        if (!handled[i]) std::signal(kEndingSignals[i], SIG_IGN);
    }
}

TemporaryDataFolder::~TemporaryDataFolder() {
    if (path_.empty()) return;
    for (int i = 0; i < 3; ++i)
        if (handled[i]) std::signal(kEndingSignals[i], SIG_DFL);
    leftovers = Leftovers{};
    engine::StoreFiles::SetThrowawayFolder("");
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace app
