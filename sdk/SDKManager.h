// The single entry through which the game reports a level's start, completion and failure. The
// analytics SDKs are not wired in yet, so the reports go nowhere.
#pragma once

#include "core/Singleton.h"

namespace Corvane {

class SDKManager : public Singleton<SDKManager> {
  public:
    static constexpr const char* kTypeName = "Corvane.SDKManager";

    void OnLevelStartedEvent(int levelIndex);
    void OnLevelCompletedEvent(int levelIndex);
    void OnLevelFailEvent(int levelIndex);
};

} // namespace Corvane
