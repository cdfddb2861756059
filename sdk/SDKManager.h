// The single entry through which the game reports a level's start, completion and failure. The game
// analytics SDK is not wired in yet; the app analytics level events go to the remote configuration
// component.
#pragma once

#include <string>

#include "core/Singleton.h"

namespace Corvane {

class SDKManager : public Singleton<SDKManager> {
  public:
    static constexpr const char* kTypeName = "Corvane.SDKManager";

    void OnLevelStartedEvent(int levelIndex);
    void OnLevelCompletedEvent(int levelIndex);
    void OnLevelFailEvent(int levelIndex);
    // Runs the SDK report.
    void ReportSDKInfo();

    // "Level-" and the index, at least four digits: 7 gives Level-0007, 12345 gives Level-12345.
    static std::string LevelName(int levelIndex);
};

} // namespace Corvane
