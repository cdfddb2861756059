// The data folder held by one running copy of the game: an advisory lock on the file `lock` in it, which
// names the holder's process. The kernel lets go when the holder ends, however it ends.
#pragma once

#include <string>

namespace engine {

class FolderLock {
  public:
    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock of `dir` (made when missing), trying for up to `waitSeconds`. False when another
    // process holds it, or it cannot be taken, with one line in *error ("... is in use by process 123").
    bool Take(const std::string& dir, double waitSeconds, std::string* error);
    // The process that holds the lock of `dir` as its file names it; 0 when unknown.
    static long Holder(const std::string& dir);
    // After a Take that failed: whether another process held the lock (rather than the folder or its lock
    // file being out of reach).
    bool heldElsewhere() const { return heldElsewhere_; }

  private:
    int fd_ = -1;
    bool heldElsewhere_ = false;
};

} // namespace engine
