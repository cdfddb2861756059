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
struct AdDetails {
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
    Signal<std::string, AdDetails> loaded;
    Signal<std::string, AdError> loadFailed;
    Signal<std::string, AdDetails> clicked;
    Signal<std::string, AdDetails> revenuePaid;
    Signal<std::string, AdDetails> expanded;
    Signal<std::string, AdDetails> collapsed;
};

struct FullScreenAdEvents {
    Signal<std::string, AdDetails> loaded;
    Signal<std::string, AdError> loadFailed;
    Signal<std::string, AdDetails> displayed;
    Signal<std::string, AdError, AdDetails> displayFailed;
    Signal<std::string, AdDetails> clicked;
    Signal<std::string, AdDetails> hidden;
    Signal<std::string, AdDetails> revenuePaid;
};

// Formats the house network does not serve; a real network reports their revenue too.
struct RevenueOnlyAdEvents {
    Signal<std::string, AdDetails> revenuePaid;
};

struct RewardedAdEvents : FullScreenAdEvents {
    Signal<std::string, AdReward, AdDetails> rewardEarned;
};

class AdNetwork {
  public:
    virtual ~AdNetwork() = default;

    virtual void SetUserConsent(bool consent) = 0;
    virtual void SetAgeRestricted(bool restricted) = 0;
    virtual void SetKey(const std::string& key) = 0;
    // Answered by initialized.
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;

    // A banner starts loading when it is created.
    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void SetBannerExtra(const std::string& adUnitId, const std::string& key,
                                const std::string& value) = 0;
    virtual void SetBannerColor(const std::string& adUnitId, engine::Color color) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;

    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;

    virtual void LoadRewarded(const std::string& adUnitId) = 0;
    virtual bool IsRewardedReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewarded(const std::string& adUnitId) = 0;

    virtual void ShowDebugger() = 0;

    Signal<AdNetworkConfiguration> initialized;
    BannerAdEvents banner;
    FullScreenAdEvents interstitial;
    RewardedAdEvents rewarded;
    RevenueOnlyAdEvents crossPromo;
    RevenueOnlyAdEvents mrec;
    RevenueOnlyAdEvents rewardedInterstitial;
};

} // namespace services
