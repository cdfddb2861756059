// Our own ad network: it serves the game's own creatives, loads, shows and fails as the settings say
// (latency, fill, display failures, offline), runs a close countdown on full-screen ads, grants a rewarded
// ad's reward when its countdown ends and pays ads.revenue for every impression. Everything it answers is
// posted to the delivery queue, so it reaches the game in a later frame.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/AdCreative.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/DeliveryQueue.h"
#include "platform/services/Owner.h"
#include "platform/services/ServiceSettings.h"

namespace services {

// A draw in [0, 1] from the game's seeded random.
using Chance = std::function<float()>;

enum class FullScreenFormat { Interstitial, Rewarded };

class HouseAdNetwork : public AdNetwork {
  public:
    // Error codes of the house network's own refusals and of offline loads.
    static constexpr int kOfflineError = -1009;
    static constexpr int kNoCreativeError = -5001;
    // Also every load and show before Initialize() has been answered: a network serves nothing until then.
    static constexpr int kNotReadyError = -1;

    HouseAdNetwork(const ServiceSettings& settings, std::vector<AdCreative> creatives,
                   DeliveryQueue& deliveries, Chance chance);

    void SetUserConsent(bool consent) override { hasUserConsent_ = consent; }
    void SetAgeRestricted(bool restricted) override { ageRestricted_ = restricted; }
    void SetKey(const std::string& key) override { sdkKey_ = key; }
    void Initialize() override;
    bool IsInitialized() const override { return initialized_; }

    void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
    void SetBannerExtra(const std::string& adUnitId, const std::string& key,
                        const std::string& value) override;
    void SetBannerColor(const std::string& adUnitId, engine::Color color) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;

    void LoadInterstitial(const std::string& adUnitId) override {
        Load(adUnitId, FullScreenFormat::Interstitial);
    }
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    void ShowInterstitial(const std::string& adUnitId) override {
        Show(adUnitId, FullScreenFormat::Interstitial);
    }

    void LoadRewarded(const std::string& adUnitId) override { Load(adUnitId, FullScreenFormat::Rewarded); }
    bool IsRewardedReady(const std::string& adUnitId) const override;
    void ShowRewarded(const std::string& adUnitId) override { Show(adUnitId, FullScreenFormat::Rewarded); }

    void ShowDebugger() override;

    // What the player sees, for the overlay.
    struct FullScreenView {
        FullScreenFormat format;
        std::string adUnitId;
        AdCreative creative;
        double secondsLeft; // of the close countdown
        bool closable;
        bool rewardGranted;
    };
    std::optional<FullScreenView> Showing() const;
    struct BannerView {
        const std::string* adUnitId; // the network's own, as long as the banner lasts
        const AdCreative* creative;
        BannerPosition position;
        engine::Color background;
    };
    // The banner on screen: created, loaded and shown. The overlay asks every frame, so nothing is copied.
    std::optional<BannerView> VisibleBanner() const;

    // The player's taps. Closing is refused (false) while the countdown runs.
    bool CloseShowing();
    void ClickShowing();
    void ClickBanner();

    bool HasUserConsent() const { return hasUserConsent_; }
    bool IsAgeRestricted() const { return ageRestricted_; }
    bool HasKey() const { return !sdkKey_.empty(); }
    std::string BannerExtra(const std::string& adUnitId, const std::string& key) const;

  private:
    struct Outcome {
        bool filled;
        AdError error;
        std::size_t creative;
    };
    struct FullScreenUnit {
        FullScreenFormat format;
        bool loading = false;
        bool ready = false;
        std::size_t creative = 0;
    };
    struct BannerUnit {
        BannerPosition position;
        engine::Color background = engine::Color::White();
        std::map<std::string, std::string> extras;
        bool loaded = false;
        bool shown = false;
        uint64_t showings = 0;
        std::size_t creative = 0;
    };
    struct ShowingAd {
        std::string adUnitId;
        FullScreenFormat format;
        std::size_t creative;
        double shownAt;
        uint64_t impression;
        bool rewardGranted = false;
    };

    void Load(const std::string& adUnitId, FullScreenFormat format);
    void Show(const std::string& adUnitId, FullScreenFormat format);
    Outcome DrawLoadOutcome(CreativeFormat format);
    bool Happens(double probability);
    void PostImpression(const std::string& adUnitId, Signal<std::string, AdDetails>& revenuePaid);
    void PostBannerImpression(const std::string& adUnitId);
    void PostNow(std::function<void()> deliver) { deliveries_.PostIn(0, life_.Token(), std::move(deliver)); }
    FullScreenAdEvents& EventsOf(FullScreenFormat format);
    AdDetails InfoFor(const std::string& adUnitId) const;
    AdDetails PaidInfo(const std::string& adUnitId) const;
    static AdError NotStarted() { return {kNotReadyError, "the network has not started"}; }
    double CloseAt() const { return showing_->shownAt + settings_.adsCloseSeconds; }

    const ServiceSettings settings_;
    const std::vector<AdCreative> creatives_;
    DeliveryQueue& deliveries_;
    Chance chance_;
    std::string sdkKey_;
    bool hasUserConsent_ = false;
    bool ageRestricted_ = false;
    bool initializing_ = false;
    bool initialized_ = false;
    std::map<std::string, FullScreenUnit> units_;
    std::map<std::string, BannerUnit> banners_;
    std::optional<ShowingAd> showing_;
    uint64_t impressions_ = 0;
    std::size_t nextCreative_[2] = {0, 0}; // by CreativeFormat, so creatives take turns
    // Last member: deliveries still waiting die with the network.
    Owner life_;
};

} // namespace services
