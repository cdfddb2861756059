// A fresh data folder for a run that must not touch the player's own save, removed with the object with
// all the run wrote into it (a signal lets the run end itself first: EndingSignals). One at a time. Saves
// into it are not waited onto the disk: nothing in it outlives the run.
#pragma once

#include <string>

namespace app {

class TemporaryDataFolder {
  public:
    TemporaryDataFolder();
    ~TemporaryDataFolder();
    TemporaryDataFolder(const TemporaryDataFolder&) = delete;
    TemporaryDataFolder& operator=(const TemporaryDataFolder&) = delete;

    // Empty when the folder could not be made.
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

} // namespace app
