#include "app/TemporaryDataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace app {

TemporaryDataFolder::TemporaryDataFolder() {
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) return;
    std::string pattern = (base / "floorfall-run-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
}

TemporaryDataFolder::~TemporaryDataFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

} // namespace app
