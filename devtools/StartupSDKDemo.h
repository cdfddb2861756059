// Test-scene buttons that send the level events through the SDK manager and echo each to the on-screen log.
#pragma once

#include "platform/engine/Component.h"

class StartupSDKDemo : public engine::Component {
  public:
    void OnLevelStart(int levelNumber);
    void OnLevelFail(int levelNumber);
    void OnLevelComplete(int levelNumber);
};
