/*
 * Holds an exclusive flock on a file in the folder by keeping its descriptor open, since closing
 * it is what lets go. Take polls for the lock and writes the process id only once it has it; on
 * refusal it asks Holder for that id to word the error. The lock alone decides who holds the
 * folder, so an id left in the file by an ended process blocks nobody.
 */
#include "platform/engine/FolderLock.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

#include "platform/engine/Untrusted.h"

namespace engine {
namespace {

std::string LockPath(const std::string& dir) {
    return (std::filesystem::path(dir) / "lock").string();
}

// Our process id, for the next one to name.
void WriteHolder(int fd) {
    std::string pid = std::to_string(static_cast<long>(::getpid())) + "\n";
    if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
}

} // namespace

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

long FolderLock::Holder(const std::string& dir) {
    std::string text, ignored;
    if (!ReadRegularFileAtMost(LockPath(dir), 32, text, ignored)) return 0;
    // Text without a leading number gives 0, and so does a negative one; "123\n" gives 123.
    long pid = std::strtol(text.c_str(), nullptr, 10);
    return pid > 0 ? pid : 0;
}

bool FolderLock::Take(const std::string& dir, double waitSeconds, std::string* error) {
    heldElsewhere_ = false;
    std::error_code made;
    std::filesystem::create_directories(dir, made);
    if (made) {
        *error = Printable(dir) + ": cannot create the data folder: " + made.message();
        return false;
    }
    std::string path = LockPath(dir);
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        *error = Printable(path) + ": cannot open the data folder's lock: " + std::strerror(errno);
        return false;
    }
    // The lock is tried before the deadline is checked, so a wait of 0 still makes one attempt.
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(waitSeconds);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= until) {
            // Saved at once, because close may overwrite errno.
            int failure = errno;
            ::close(fd);
            if (failure != EWOULDBLOCK && failure != EINTR) {
                *error = Printable(path) + ": cannot lock the data folder: " + std::strerror(failure);
                return false;
            }
            heldElsewhere_ = true;
            long holder = Holder(dir);
            *error = Printable(dir) + ": the data folder is in use by " +
                     (holder ? "process " + std::to_string(holder) : std::string("another process")) +
                     " (another copy of the game)";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    WriteHolder(fd);
    // An earlier lock is let go only after the new one is held, so a failed Take keeps it.
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    return true;
}

} // namespace engine
