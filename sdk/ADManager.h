// The game's one door to adverts: starts the ad network once consent allows it, keeps an interstitial, a
// rewarded ad and a banner loaded (retrying with a capped back-off), decides from the counted gameplay
// whether a level-end interstitial is due, shows adverts on request and hands the outcome back to the
// caller through stored callbacks, each with the object it belongs to and called only while that object
// lives, and reports every step to game analytics.
#pragma once

#include <functional>
#include <string>

#include "core/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/Owner.h"

namespace Vessly {

// What one format is doing, as the dump shows it.
enum class AdState { None, Loading, Ready, Showing };
enum class BannerState { None, Loading, Hidden, Shown };
const char* AdStateName(AdState state);
const char* BannerStateName(BannerState state);

class ADManager : public engine::Component {
  public:
    // The live manager, or none.
    static ADManager* Instance() { return _instance.get(); }
    // Seconds of counted play before a level-end interstitial may come; the world's own, 25 at first.
    static int& InterstitialDelay();
    // Raised once adverts are ready for the game to go on.
    static inline Event<> AppLovinInitialized;

    std::string bannerAdUnitId;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    // Compared with seconds of the engine clock by the idle-time handler; the scene sets its own value.
    int UserIdleTimer = 60000;

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

    void InitializeAppLovin();
    void ADInitialized();
    void InitializeBanner();
    void LoadInterstitial();
    void LoadRewarded();
    void ShowBanner();

    bool IsInterstitialAvailable();
    ADManager* ShowInterstitial();
    ADManager* OnInterstitialDismissed(const engine::Object& owner,
                                       std::function<void(std::string)> callback);
    ADManager* OnInterstitialFailedToDisplay(const engine::Object& owner,
                                             std::function<void(std::string, int)> callback);

    bool IsRewardedAvailable();
    ADManager* ShowRewarded();
    ADManager* OnRewardedAdReceivedReward(const engine::Object& owner,
                                          std::function<void(std::string, services::AdReward)> callback);
    ADManager* OnRewardedAdDismissed(const engine::Object& owner, std::function<void(std::string)> callback);
    ADManager* OnRewardedAdFailedToDisplay(const engine::Object& owner,
                                           std::function<void(std::string, int)> callback);
    ADManager* OnRewardedNotAvailable(const engine::Object& owner, std::function<void()> callback);

    void BeginGamePlayTimer();
    void PauseGamePlayTimer();
    void ResetGamePlayTimer(bool shouldResetStartTime);

    static services::AdErrorKind GetLatestAdError(int errorCode);

    // For the dump.
    float GamePlayDuration() const { return _gameplayDuration; }
    // "off" before the network was started, "starting" until it reports itself initialised, then "ready".
    const char* SdkStateName() const;
    BannerState Banner() const { return bannerState_; }
    AdState Interstitial() const;
    AdState Rewarded() const;

    // Seconds a load waits after `failures` consecutive failures: 2, 4, ... 64, then 64 for ever.
    static float RetryDelay(int failures);

  private:
    using Details = services::AdDetails;
    using Error = services::AdError;

    void ConnectNetwork();
    void OnSdkInitializedEvent(const services::AdNetworkConfiguration& configuration);

    void OnBannerAdLoadedEvent(const std::string& adUnitId, const Details& info);
    void OnBannerAdLoadFailedEvent(const std::string& adUnitId, const Error& error);
    void OnBannerAdClickedEvent(const std::string& adUnitId, const Details& info);

    void OnInterstitialLoadedEvent(const std::string& adUnitId, const Details& info);
    void OnInterstitialFailedEvent(const std::string& adUnitId, const Error& error);
    void OnInterstitialDisplayedEvent(const std::string& adUnitId, const Details& info);
    void OnInterstitialFailedToDisplayEvent(const std::string& adUnitId, const Error& error,
                                            const Details& info);
    void OnInterstitialClickedEvent(const std::string& adUnitId, const Details& info);
    void OnInterstitialHiddenEvent(const std::string& adUnitId, const Details& info);

    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const Details& info);
    void OnRewardedAdFailedEvent(const std::string& adUnitId, const Error& error);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const Details& info);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const Error& error,
                                          const Details& info);
    void OnRewardedAdClickedEvent(const std::string& adUnitId, const Details& info);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const services::AdReward& reward,
                                         const Details& info);
    void OnRewardedAdHiddenEvent(const std::string& adUnitId, const Details& info);

    // One pending retry per format, a delayed call of the manager found again by this name.
    void ScheduleRetry(const char* name, int failures, void (ADManager::*load)());

    engine::Routine CallRequestGAEvent(services::AdType adType);
    engine::Routine CallShowGAEvent();
    // Recorded only while analytics is up; otherwise dropped.
    void RecordAd(services::AdAction action, services::AdType type, const std::string& unit);
    void RecordFailure(services::AdType type, const std::string& unit, int errorCode);

    static inline engine::Ref<ADManager> _instance;
    // A caller's callback with the object it belongs to: called only while that object lives.
    template <class... A> struct Owned {
        engine::ObjectId owner;
        std::function<void(A...)> call;
        explicit operator bool() const { return call && engine::LookupObject(owner); }
        void operator()(A... args) const { call(args...); }
    };
    Owned<std::string, int> OnInterstitialFailedToDisplayDelegate;
    Owned<std::string> OnInterstitialDismissedDelegate;
    Owned<std::string, int> OnRewardedFailedToDisplayDelegate;
    Owned<std::string> OnRewardedDismissedDelegate;
    Owned<std::string, services::AdReward> OnRewardedAdReceivedRewardDelegate;
    Owned<> OnRewardedAdNotAvailableDelegate;
    float _gameplayDuration = 0;
    float _startTime = 0;

    bool sdkStarted_ = false;
    // The network's own word that it has started. No banner or load is asked for before it: the network
    // would only refuse, and a level end's availability check would log requests it never took.
    bool sdkReady_ = false;
    bool initializedConnected_ = false;
    BannerState bannerState_ = BannerState::None;
    AdState interstitialState_ = AdState::None;
    AdState rewardedState_ = AdState::None;
    // The network's notifications; ended when the manager is disabled.
    services::Owner network_;
    // The initialised notification, connected once by InitializeAppLovin.
    services::Owner initialized_;
};

} // namespace Vessly
