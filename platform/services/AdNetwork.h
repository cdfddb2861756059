// The ad network as the game sees it: the operations an ad mediation SDK offers and the notifications it
// sends back. Every notification arrives in a later frame, from the services' Update. The house network is
// one implementation; a real SDK's wrapper is another (docs/services.md says how).
#pragma once

#include <string>

#include "platform/engine/Color.h"
#include "platform/services/Signal.h"

namespace services {

enum class BannerPosition { TopCenter, BottomCenter };

// What the network tells about one ad.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string networkName;
    std::string placement;
    double revenue = 0; // USD; set on revenue-paid notifications
};

struct AdError {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

struct AdNetworkConfiguration {
    std::string countryCode;
};

// Every notification carries the ad unit identifier first.
struct BannerAdEvents {
    Signal<std::string, AdInfo> loaded;
    Signal<std::string, AdError> loadFailed;
    Signal<std::string, AdInfo> clicked;
    Signal<std::string, AdInfo> revenuePaid;
    Signal<std::string, AdInfo> expanded;
    Signal<std::string, AdInfo> collapsed;
};

struct FullScreenAdEvents {
    Signal<std::string, AdInfo> loaded;
    Signal<std::string, AdError> loadFailed;
    Signal<std::string, AdInfo> displayed;
    Signal<std::string, AdError, AdInfo> displayFailed;
    Signal<std::string, AdInfo> clicked;
    Signal<std::string, AdInfo> hidden;
    Signal<std::string, AdInfo> revenuePaid;
};

struct RewardedAdEvents : FullScreenAdEvents {
    Signal<std::string, AdReward, AdInfo> receivedReward;
};

class AdNetwork {
  public:
    virtual ~AdNetwork() = default;

    virtual void SetHasUserConsent(bool consent) = 0;
    virtual void SetIsAgeRestrictedUser(bool restricted) = 0;
    virtual void SetSdkKey(const std::string& key) = 0;
    // Answered by sdkInitialized.
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;

    // A banner starts loading when it is created.
    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                         const std::string& value) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, engine::Color color) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;

    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;

    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;

    virtual void ShowMediationDebugger() = 0;

    Signal<AdNetworkConfiguration> sdkInitialized;
    BannerAdEvents banner;
    FullScreenAdEvents interstitial;
    RewardedAdEvents rewarded;
};

} // namespace services
