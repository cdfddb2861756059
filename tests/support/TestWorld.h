// What most game tests start from: an empty world with a quiet log, and a data folder of their own.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/EventManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace testsupport {

// No scene objects, routines, tweens or event handlers; log lines kept for the test but not echoed.
inline void FreshWorld() {
    engine::Engine::Reset();
    EventManager::RemoveAll();
    engine::Log::SetEcho(false);
    engine::Log::TakeRecent();
}

// Drops what a test left, so the next one starts clean and nothing dangles at exit.
inline void EndWorld() {
    engine::Engine::Reset();
    EventManager::RemoveAll();
    engine::Log::SetEcho(true);
}

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
  public:
    explicit TempDir(const std::string& tag) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("floorfall-" + tag + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

} // namespace testsupport
