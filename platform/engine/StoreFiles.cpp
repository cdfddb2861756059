#include "platform/engine/StoreFiles.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

#include "platform/engine/Untrusted.h"

namespace engine::StoreFiles {
namespace {

// Call it right after the failing call, before another one overwrites errno.
std::string ErrnoText() {
    return std::strerror(errno);
}

std::string& ThrowawayFolder() {
    static std::string folder;
    return folder;
}

} // namespace

bool MakeFolder(const std::string& dir, std::string* error) {
    std::error_code failure;
    std::filesystem::create_directories(dir, failure);
    if (failure) *error = failure.message();
    // The error code decides, since create_directories also returns false for a folder that
    // already exists.
    return !failure;
}

bool Exists(const std::string& path) {
    // With an error code the check does not throw; a path that cannot be examined counts as
    // absent.
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

bool Read(const std::string& path, size_t limit, std::string* text, std::string* error,
          FileProblem* problem) {
    return ReadRegularFileAtMost(path, limit, *text, *error, problem);
}

bool WriteDurably(const std::string& path, const std::string& text, std::string* error) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        *error = ErrnoText();
        return false;
    }
    // The order matters: fwrite fills the buffer, fflush hands it to the system, fsync waits for
    // the disk. The first failure stops the chain.
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0 &&
              (IsThrowaway(path) || ::fsync(::fileno(file)) == 0);
    if (!ok) *error = ErrnoText();
    // Closes after a failure too, but keeps the first error's text.
    if (std::fclose(file) != 0 && ok) {
        *error = ErrnoText();
        ok = false;
    }
    return ok;
}

bool Rename(const std::string& from, const std::string& to, std::string* error) {
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    *error = ErrnoText();
    return false;
}

// A second name for the same file costs no copy and nothing to flush but the folder; a disk without
// hard links gets a copy written whole.
bool Duplicate(const std::string& from, const std::string& to, std::string* error) {
    std::string temp = to + ".tmp";
    Remove(temp);
    if (::link(from.c_str(), temp.c_str()) != 0) {
        std::string text;
        FileProblem ignored;
        if (!Read(from, SIZE_MAX, &text, error, &ignored) || !WriteDurably(temp, text, error)) {
            Remove(temp);
            return false;
        }
    }
    if (Rename(temp, to, error)) return true;
    Remove(temp);
    return false;
}

void Remove(const std::string& path) {
    std::remove(path.c_str());
}

// The rename is only durable once the folder's entry is on disk too.
bool SyncFolder(const std::string& dir, std::string* error) {
    if (IsThrowaway(dir)) return true;
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        *error = ErrnoText();
        return false;
    }
    // Some file systems cannot sync a folder at all; that is no failure of ours.
    bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    if (!ok) *error = ErrnoText();
    ::close(fd);
    return ok;
}

void SetThrowawayFolder(const std::string& dir) {
    ThrowawayFolder() = dir;
}

bool IsThrowaway(const std::string& path) {
    const std::string& folder = ThrowawayFolder();
    if (folder.empty() || path.compare(0, folder.size(), folder) != 0) return false;
    // A bare prefix is not enough: with "/tmp/a" set, "/tmp/a/b" matches and "/tmp/ab" does not.
    // The folder is given without a trailing slash.
    return path.size() == folder.size() || path[folder.size()] == '/';
}

} // namespace engine::StoreFiles
