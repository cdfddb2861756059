#include "sdk/SDKManager.h"

namespace Corvane {

// No analytics SDK is running yet: nothing to send the progression events to.
void SDKManager::OnLevelStartedEvent(int) {}
void SDKManager::OnLevelCompletedEvent(int) {}
void SDKManager::OnLevelFailEvent(int) {}

} // namespace Corvane
