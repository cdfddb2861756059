/*
 * Derives the share folder from the running executable's own path, without checking that the
 * folder exists.
 */
#include "platform/engine/InstallFolder.h"

#include <filesystem>
#include <system_error>

namespace engine {

std::string InstalledShareFolder() {
    std::error_code failed;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (failed || self.empty()) return "";
    std::filesystem::path folder = self.parent_path();
    // A build folder that is gone compares as different, so the share path is returned then.
    if (std::filesystem::equivalent(folder, FLOORFALL_BUILD_DIR, failed)) return "";
    return (folder.parent_path() / "share" / "floorfall").string();
}

} // namespace engine
