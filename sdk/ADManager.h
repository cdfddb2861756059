// The game's door to adverts. Until the ad SDK is wired in, no advert is ever ready: every level end goes
// on at once.
#pragma once

#include <functional>
#include <string>

#include "core/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace Vessly {

class ADManager : public engine::Component {
  public:
    // The live manager, or none.
    static ADManager* Instance() { return _instance.get(); }
    // Raised once adverts are ready for the game to go on.
    static inline Event<> AppLovinInitialized;

    void OnCreate() override;

    void BeginGamePlayTimer();
    void PauseGamePlayTimer();
    // Seconds of gameplay counted so far.
    float GamePlayDuration() const { return _gameplayDuration; }

    bool IsInterstitialAvailable() const { return false; }
    ADManager* ShowInterstitial() { return this; }
    ADManager* OnInterstitialDismissed(std::function<void(std::string)> callback);
    ADManager* OnInterstitialFailedToDisplay(std::function<void(std::string, int)> callback);

  private:
    static inline engine::Ref<ADManager> _instance;
    std::function<void(std::string, int)> OnInterstitialFailedToDisplayDelegate;
    std::function<void(std::string)> OnInterstitialDismissedDelegate;
    float _gameplayDuration = 0;
    float _startTime = 0;
};

} // namespace Vessly
