// Where the storage keeps its files: the disk on a desktop, the browser's local storage in a page (a
// file's path is its key there). Each call is whole or nothing: a crash leaves a file as it was before or
// as it was written, never half of it.
#pragma once

#include <cstddef>
#include <string>

#include "platform/engine/Untrusted.h"

namespace engine::StoreFiles {

// Makes the folder and those above it.
bool MakeFolder(const std::string& dir, std::string* error);
bool Exists(const std::string& path);
// At most `limit` bytes of a regular file; more, or another kind of file, is an error (Unusable in
// *problem), as is a file that cannot be opened or read (Unreachable).
bool Read(const std::string& path, size_t limit, std::string* text, std::string* error,
          FileProblem* problem = nullptr);
// The whole text, on the disk (or in the browser's storage) before it returns true; under the throwaway
// folder, written whole but not waited for.
bool WriteDurably(const std::string& path, const std::string& text, std::string* error);
// Replaces `to` with `from` in one step, so a reader finds one or the other whole.
bool Rename(const std::string& from, const std::string& to, std::string* error);
// Makes `to` a whole copy of `from` in one step (a reader finds the old `to` or the copy), leaving `from`
// as it is.
bool Duplicate(const std::string& from, const std::string& to, std::string* error);
void Remove(const std::string& path);
// The folder's entries on the disk too, after a rename; nothing to wait for under the throwaway folder.
bool SyncFolder(const std::string& dir, std::string* error);

// A folder removed when the run ends (empty: none): what is written under it never outlives the process,
// so waiting for the disk to confirm it buys nothing. Replacing a file is still one step.
void SetThrowawayFolder(const std::string& dir);
// The throwaway folder itself or a path inside it.
bool IsThrowaway(const std::string& path);

} // namespace engine::StoreFiles
