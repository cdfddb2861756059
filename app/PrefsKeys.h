// The storage keys the game reads, for `floorfall prefs` (docs/prefs.md says what each means).
#pragma once

#include <string>

#include "platform/engine/Prefs.h"

namespace app {

// The kind the game reads `key` as: Int or String; None for a key the game never reads.
engine::Prefs::Kind ReadKind(const std::string& key);
// Why a key the game never reads is stored for nothing, naming the keys it may have meant; empty for a key
// the game reads.
std::string PrefsWarning(const std::string& key);
// Why the game would not use `value` under `key` as given (a volume outside 0 to 100, a `data` that is
// not a sound saved record), as one line; empty when it would.
std::string PrefsUnusable(const std::string& key, const std::string& value);

} // namespace app
