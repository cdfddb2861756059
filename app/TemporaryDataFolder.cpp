/*
 * Makes a uniquely named folder in the system's temporary directory and points StoreFiles at it
 * while the object lives; on failure the path stays empty and the destructor does nothing.
 */
#include "app/TemporaryDataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/engine/StoreFiles.h"

namespace app {

TemporaryDataFolder::TemporaryDataFolder() {
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) return;
    std::string pattern = (base / "floorfall-run-XXXXXX").string();
    // mkdtemp fills in the X's in place, so `pattern` then holds the real name.
    if (!::mkdtemp(pattern.data())) return;
    path_ = pattern;
    engine::StoreFiles::SetThrowawayFolder(path_);
}

TemporaryDataFolder::~TemporaryDataFolder() {
    if (path_.empty()) return;
    engine::StoreFiles::SetThrowawayFolder("");
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace app
