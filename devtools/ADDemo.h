// Test-scene buttons that show adverts through the ad manager and drive its gameplay clock, without a level.
#pragma once

#include "platform/engine/Component.h"

class ADDemo : public engine::Component {
  public:
    void DemoShowRewarded();
    void DemoShowInterstitial();
    void DemoInterstitialStartTime();
    void DemoInterstitialPauseTime();
};
