// The browser's storage files: one local-storage item each, keyed by the path. Setting an item replaces
// it whole, so a write or a rename lands whole or not at all. Other files the game writes (the events log,
// the remote values' cache) stay in the page's memory and end with it.
#include "platform/engine/StoreFiles.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>

namespace engine::StoreFiles {
namespace {

// Returns why the browser refused (malloc'd, freed by the caller), or 0 once the item is set.
// The page's JavaScript, laid out by hand.
// clang-format off
EM_JS(char*, SetItem, (const char* key, const char* text, int size), {
    try {
        localStorage.setItem(UTF8ToString(key), UTF8ToString(text, size));
        return 0;
    } catch (e) {
        var why = String(e && e.name ? e.name : e);
        var copy = _malloc(lengthBytesUTF8(why) + 1);
        stringToUTF8(why, copy, lengthBytesUTF8(why) + 1);
        return copy;
    }
});

// The item's text, malloc'd, its size in bytes in *size; 0 when there is none (or no storage at all).
EM_JS(char*, GetItem, (const char* key, int* size), {
    var text = null;
    try {
        text = localStorage.getItem(UTF8ToString(key));
    } catch (e) {
    }
    if (text == null) return 0;
    var bytes = lengthBytesUTF8(text);
    var copy = _malloc(bytes + 1);
    stringToUTF8(text, copy, bytes + 1);
    HEAP32[size >> 2] = bytes;
    return copy;
});

EM_JS(void, RemoveItem, (const char* key), {
    try {
        localStorage.removeItem(UTF8ToString(key));
    } catch (e) {
    }
});

EM_JS(int, StorageWorks, (), {
    try {
        return typeof localStorage == "object" && localStorage != null ? 1 : 0;
    } catch (e) {
        return 0;
    }
});
// clang-format on

bool Took(char* failure, std::string* error) {
    if (!failure) return true;
    *error = std::string("the browser's storage refused it: ") + failure;
    std::free(failure);
    return false;
}

} // namespace

bool MakeFolder(const std::string& dir, std::string* error) {
    if (!StorageWorks()) {
        *error = "this page may not keep local storage";
        return false;
    }
    // The other files of the folder live in the page's memory.
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    return true;
}

bool Exists(const std::string& path) {
    int size = 0;
    char* text = GetItem(path.c_str(), &size);
    std::free(text);
    return text != nullptr;
}

bool Read(const std::string& path, size_t limit, std::string* text, std::string* error,
          FileProblem* problem) {
    int size = 0;
    char* found = GetItem(path.c_str(), &size);
    if (!found) {
        *error = "not in the browser's storage";
        if (problem) *problem = FileProblem::Missing;
        return false;
    }
    bool fits = size_t(size) <= limit;
    if (problem) *problem = fits ? FileProblem::None : FileProblem::Unusable;
    if (fits)
        text->assign(found, size_t(size));
    else
        *error = "larger than " + std::to_string(limit) + " bytes";
    std::free(found);
    return fits;
}

bool WriteDurably(const std::string& path, const std::string& text, std::string* error) {
    return Took(SetItem(path.c_str(), text.data(), int(text.size())), error);
}

// The new item is whole before the old name goes; a crash between the two leaves both, and the storage
// removes a leftover temporary file when it opens.
bool Rename(const std::string& from, const std::string& to, std::string* error) {
    int size = 0;
    char* text = GetItem(from.c_str(), &size);
    if (!text) {
        *error = "not in the browser's storage";
        return false;
    }
    bool ok = Took(SetItem(to.c_str(), text, size), error);
    std::free(text);
    if (ok) RemoveItem(from.c_str());
    return ok;
}

bool Duplicate(const std::string& from, const std::string& to, std::string* error) {
    std::string text;
    return Read(from, SIZE_MAX, &text, error) && WriteDurably(to, text, error);
}

void Remove(const std::string& path) {
    RemoveItem(path.c_str());
}

bool SyncFolder(const std::string&, std::string*) {
    return true;
}

// The browser's storage has no disk to wait for.
void SetThrowawayFolder(const std::string&) {}
bool IsThrowaway(const std::string&) {
    return false;
}

} // namespace engine::StoreFiles
