#include "sdk/SDKManager.h"

#include <cstdio>

#include "sdk/FirebaseController.h"
#include "sdk/SdkReporter.h"

namespace Corvane {

// No game analytics SDK is running yet; the app analytics side applies its own gate.
void SDKManager::OnLevelStartedEvent(int levelIndex) {
    if (auto* firebase = Vessly::FirebaseController::Instance()) firebase->OnLevelStartedEvent(levelIndex);
}

void SDKManager::OnLevelCompletedEvent(int levelIndex) {
    if (auto* firebase = Vessly::FirebaseController::Instance()) firebase->OnLevelCompletedEvent(levelIndex);
}

void SDKManager::OnLevelFailEvent(int levelIndex) {
    if (auto* firebase = Vessly::FirebaseController::Instance()) firebase->OnLevelFailEvent(levelIndex);
}

void SDKManager::ReportSDKInfo() {
    SdkReporter::ReportSdksToGA();
}

std::string SDKManager::LevelName(int levelIndex) {
    char name[32];
    std::snprintf(name, sizeof name, "Level-%04d", levelIndex);
    return name;
}

} // namespace Corvane
