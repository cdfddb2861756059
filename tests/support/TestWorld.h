// What most tests start from: a world of their own with a quiet log, and a data folder of their own.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace testsupport {

// No scene objects, routines, tweens, event handlers or shipped data but what the test makes; log lines
// kept for the test but not echoed. Everything goes with it, so the next test starts clean.
class TestWorld {
  public:
    explicit TestWorld(const engine::WorldDef& def = {}) { Renew(def); }

    // Ends this world and starts a new one, as a new process would.
    void Renew(const engine::WorldDef& def = {}) {
        world_.reset();
        world_.emplace(def);
        engine::Log::SetEcho(false);
    }

    engine::World& world() { return *world_; }

  private:
    std::optional<engine::World> world_;
};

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
