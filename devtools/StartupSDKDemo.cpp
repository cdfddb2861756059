/*
 * Passes each level event to the SDK manager and then logs it, with the number exactly as the
 * caller gave it. The level states of the game add 1 to their zero-based counter before the same
 * calls; nothing is added here.
 */
#include "devtools/StartupSDKDemo.h"

#include <string>

#include "sdk/Logger.h"
#include "sdk/SDKManager.h"

namespace {

void Echo(int levelNumber, const char* what) {
    Corvane::Logger::Log("Progression", "Reporting Level " + std::to_string(levelNumber) + " " + what);
}

} // namespace

void StartupSDKDemo::OnLevelStart(int levelNumber) {
    Corvane::SDKManager::Instance()->OnLevelStartedEvent(levelNumber);
    Echo(levelNumber, "Start");
}

void StartupSDKDemo::OnLevelFail(int levelNumber) {
    Corvane::SDKManager::Instance()->OnLevelFailEvent(levelNumber);
    Echo(levelNumber, "Failed");
}

void StartupSDKDemo::OnLevelComplete(int levelNumber) {
    Corvane::SDKManager::Instance()->OnLevelCompletedEvent(levelNumber);
    Echo(levelNumber, "Completed");
}
