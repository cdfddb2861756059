// Shows one interstitial through the ad manager once nobody has touched the device for longer than the
// manager's idle time, with consent verified and an interstitial ready. It has no gameplay gate of its own.
#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace Vessly {

class AdsOnIdleTimeHandler : public engine::Component {
  public:
    // Used only to ask the network whether an interstitial is ready; the ad shown is the manager's.
    std::string interstitialAdUnitId;

    void OnStart() override;
    void OnFrame() override;

    bool IsWaitingForAd() const { return _isAdShownOnIdleTime; }

  private:
    bool IsDue(float now) const;
    void RequestAd(float now);

    float _lastIdleTime = 0;
    bool _isAdShownOnIdleTime = false;
};

} // namespace Vessly
