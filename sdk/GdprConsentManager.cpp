#include "sdk/GdprConsentManager.h"

namespace Corvane {

// No consent dialog yet: nothing waits for an answer.
void GdprConsentManager::CheckForGdprConsent() {}

} // namespace Corvane
