/*
 * Hands the read to the engine's size-limited reader with this module's limit.
 */
#include "core/TextFile.h"

#include "platform/engine/Untrusted.h"

namespace core {

bool ReadTextFile(const std::string& path, std::string& text, std::string& error) {
    return engine::ReadFileAtMost(path, kTextFileLimit, text, error);
}

} // namespace core
