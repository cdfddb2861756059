// The storage keys the game reads, for `floorfall prefs` (docs/prefs.md says what each means).
#pragma once

#include <string>

#include "platform/engine/Prefs.h"

namespace app {

// The kind the game reads `key` as: Int or String; None for a key the game never reads.
engine::Prefs::Kind ReadKind(const std::string& key);
// Why storing `value` under `key` does nothing the game will see, as one line; empty when it does.
std::string PrefsWarning(const std::string& key, const std::string& value);

} // namespace app
