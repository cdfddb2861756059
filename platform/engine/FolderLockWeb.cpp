#include "platform/engine/FolderLock.h"

namespace engine {

// A page's storage belongs to its one tab's game.
FolderLock::~FolderLock() = default;

bool FolderLock::Take(const std::string&, double, std::string*) {
    return true;
}

long FolderLock::Holder(const std::string&) {
    return 0;
}

} // namespace engine
