/*
 * Draws the result of each ad load and display at the moment of the call, then tells the game
 * through events posted to the delivery queue. A filled load marks its unit ready and keeps an
 * index into the creatives; showing spends that readiness and occupies showing_, the single
 * full-screen slot. Closing and the reward hang on one deadline, CloseAt(). Banners have a map of
 * their own and are paid once per showing. Until Initialize() has been answered, loads and shows
 * are refused. Deliveries carry life_'s token, so they end with the network.
 */
#include "platform/services/HouseAdNetwork.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Log.h"

namespace services {

// Settings are copied and the creatives never change afterwards, so an index kept by a unit stays
// valid for the network's life. The queue is only referenced and has to outlive the network.
HouseAdNetwork::HouseAdNetwork(const ServiceSettings& settings, std::vector<AdCreative> creatives,
                               DeliveryQueue& deliveries, Chance chance)
    : settings_(settings), creatives_(std::move(creatives)), deliveries_(deliveries),
      chance_(std::move(chance)) {}

void HouseAdNetwork::Initialize() {
    AdNetworkConfiguration configuration{settings_.adsCountry};
    if (initialized_) {
        // A second start is answered again, so a handler subscribed since hears it too.
        PostNow([this, configuration] { initialized.Raise(configuration); });
        return;
    }
    // The answer already on its way serves this call too; posting another would raise the event
    // twice.
    if (initializing_) return;
    initializing_ = true;
    deliveries_.PostIn(settings_.adsInitSeconds, life_.Token(), [this, configuration] {
        // Set before the event is raised, so a handler that loads an ad straight away is not
        // refused as not started.
        initialized_ = true;
        initialized.Raise(configuration);
    });
}

// ---- Banner -----------------------------------------------------------------------------------------------

void HouseAdNetwork::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    // The first creation wins: a repeated one neither moves the banner nor starts another load.
    if (banners_.count(adUnitId)) {
        engine::Log::Write("house ads: banner " + adUnitId + " exists already");
        return;
    }
    if (!initialized_) {
        // Nothing is made before the start is answered, so a banner created later loads as a new one.
        PostNow([this, adUnitId] { banner.loadFailed.Raise(adUnitId, NotStarted()); });
        return;
    }
    // The unit exists from here on, before its load ends, so extras, colour and showing already
    // take effect while it loads.
    banners_[adUnitId].position = position;
    // Drawn at the call rather than at delivery, so random draws and creative turns follow the
    // order in which loads were asked for.
    Outcome outcome = DrawLoadOutcome(CreativeFormat::Banner);
    deliveries_.PostIn(settings_.adsLoadSeconds, life_.Token(), [this, adUnitId, outcome] {
        BannerUnit& unit = banners_[adUnitId];
        if (!outcome.filled) {
            banner.loadFailed.Raise(adUnitId, outcome.error);
            return;
        }
        unit.loaded = true;
        unit.creative = outcome.creative;
        // Shown before it had loaded: this is its first impression.
        if (unit.shown) PostBannerImpression(adUnitId);
        banner.loaded.Raise(adUnitId, InfoFor(adUnitId));
    });
}

void HouseAdNetwork::SetBannerExtra(const std::string& adUnitId, const std::string& key,
                                    const std::string& value) {
    // An unknown banner is ignored without a log line, so extras have to be set after creation.
    auto found = banners_.find(adUnitId);
    if (found != banners_.end()) found->second.extras[key] = value;
}

void HouseAdNetwork::SetBannerColor(const std::string& adUnitId, engine::Color color) {
    auto found = banners_.find(adUnitId);
    if (found != banners_.end()) found->second.background = color;
}

void HouseAdNetwork::ShowBanner(const std::string& adUnitId) {
    auto found = banners_.find(adUnitId);
    if (found == banners_.end()) {
        engine::Log::Write("house ads: no banner " + adUnitId + " to show");
        return;
    }
    BannerUnit& unit = found->second;
    // Showing a visible banner again is no new showing, so it is not paid a second time.
    if (unit.shown) return;
    unit.shown = true;
    // Numbers the showing, so that a payment posted for an earlier one can be told apart. Show,
    // hide, show within one frame posts payments for showings 1 and 2, and only 2 still matches
    // when they arrive.
    ++unit.showings;
    // If it is still loading, the load's delivery posts the impression instead.
    if (unit.loaded) PostBannerImpression(adUnitId);
}

void HouseAdNetwork::HideBanner(const std::string& adUnitId) {
    auto found = banners_.find(adUnitId);
    // The unit stays loaded, so the next ShowBanner needs no new load.
    if (found != banners_.end()) found->second.shown = false;
}

std::string HouseAdNetwork::BannerExtra(const std::string& adUnitId, const std::string& key) const {
    auto found = banners_.find(adUnitId);
    if (found == banners_.end()) return "";
    auto extra = found->second.extras.find(key);
    return extra == found->second.extras.end() ? "" : extra->second;
}

// When several banners qualify, the first in id order is taken. The pointers stay good because
// banners are never erased and the creatives never change.
std::optional<HouseAdNetwork::BannerView> HouseAdNetwork::VisibleBanner() const {
    for (const auto& [adUnitId, unit] : banners_)
        if (unit.loaded && unit.shown)
            return BannerView{&adUnitId, &creatives_[unit.creative], unit.position, unit.background};
    return std::nullopt;
}

void HouseAdNetwork::ClickBanner() {
    auto visible = VisibleBanner();
    if (!visible) return;
    PostNow([this, adUnitId = *visible->adUnitId] { banner.clicked.Raise(adUnitId, InfoFor(adUnitId)); });
}

// ---- Interstitial and rewarded
// ------------------------------------------------------------------------------

void HouseAdNetwork::Load(const std::string& adUnitId, FullScreenFormat format) {
    if (!initialized_) {
        PostNow([this, adUnitId, format] { EventsOf(format).loadFailed.Raise(adUnitId, NotStarted()); });
        return;
    }
    // An existing unit is left untouched by try_emplace, so its loading and ready flags survive to
    // be checked next.
    FullScreenUnit& unit = units_.try_emplace(adUnitId, FullScreenUnit{format}).first->second;
    // One load at a time per unit, and a ready ad stays ready until shown.
    if (unit.loading || unit.ready) return;
    unit.loading = true;
    Outcome outcome = DrawLoadOutcome(CreativeFormat::FullScreen);
    deliveries_.PostIn(settings_.adsLoadSeconds, life_.Token(), [this, adUnitId, format, outcome] {
        FullScreenUnit& unit = units_.at(adUnitId);
        // Cleared before any event is raised, so a handler of the failure can start the next load
        // at once.
        unit.loading = false;
        if (!outcome.filled) {
            EventsOf(format).loadFailed.Raise(adUnitId, outcome.error);
            return;
        }
        unit.ready = true;
        unit.creative = outcome.creative;
        EventsOf(format).loaded.Raise(adUnitId, InfoFor(adUnitId));
    });
}

bool HouseAdNetwork::IsInterstitialReady(const std::string& adUnitId) const {
    auto found = units_.find(adUnitId);
    return found != units_.end() && found->second.format == FullScreenFormat::Interstitial &&
           found->second.ready;
}

bool HouseAdNetwork::IsRewardedReady(const std::string& adUnitId) const {
    auto found = units_.find(adUnitId);
    return found != units_.end() && found->second.format == FullScreenFormat::Rewarded && found->second.ready;
}

void HouseAdNetwork::Show(const std::string& adUnitId, FullScreenFormat format) {
    auto found = units_.find(adUnitId);
    auto failToDisplay = [this, adUnitId, format](AdError error) {
        PostNow([this, adUnitId, format, error] {
            EventsOf(format).displayFailed.Raise(adUnitId, error, InfoFor(adUnitId));
        });
    };
    // The caller always hears back, so nothing waits for an ad that cannot come.
    if (!initialized_) return failToDisplay(NotStarted());
    // Also refuses a unit that was loaded as the other format.
    if (found == units_.end() || found->second.format != format || !found->second.ready)
        return failToDisplay({kNotReadyError, "no ad is ready"});
    // Checked before readiness is spent, so the refused unit keeps its ad for a later show.
    if (showing_) return failToDisplay({kNotReadyError, "another ad is on screen"});
    FullScreenUnit& unit = found->second;
    // Cleared before the failure draw: an ad that fails to display is used up too, and the unit
    // needs a new load.
    unit.ready = false;
    if (Happens(settings_.adsDisplayFail))
        return failToDisplay({settings_.adsDisplayError, "display failed"});

    uint64_t impression = ++impressions_;
    // Has to be set before CloseAt() is used below, which reads shownAt from it.
    showing_ = ShowingAd{adUnitId, format, unit.creative, deliveries_.Now(), impression};
    FullScreenAdEvents& events = EventsOf(format);
    PostNow([this, adUnitId, &events] { events.displayed.Raise(adUnitId, InfoFor(adUnitId)); });
    PostImpression(adUnitId, events.revenuePaid);
    if (format != FullScreenFormat::Rewarded) return;
    deliveries_.Post(CloseAt(), life_.Token(), [this, adUnitId, impression] {
        // The reward belongs to this impression alone: an empty slot, or one holding a later ad,
        // earns nothing.
        if (!showing_ || showing_->impression != impression) return;
        // Set before the event, so a handler that asks Showing() finds the ad closable.
        showing_->rewardGranted = true;
        rewarded.rewardEarned.Raise(adUnitId, AdReward{"reward", 1}, InfoFor(adUnitId));
    });
}

// With an ad shown at 10 and 5 close seconds, 3 seconds are left at 12, and at 16 the result of -1
// is held at 0. A rewarded ad also waits for its reward, since the countdown can reach 0 before
// that delivery has run.
std::optional<HouseAdNetwork::FullScreenView> HouseAdNetwork::Showing() const {
    if (!showing_) return std::nullopt;
    double left = std::max(0.0, CloseAt() - deliveries_.Now());
    bool closable = left <= 0 && (showing_->format != FullScreenFormat::Rewarded || showing_->rewardGranted);
    return FullScreenView{showing_->format, showing_->adUnitId,     creatives_[showing_->creative], left,
                          closable,         showing_->rewardGranted};
}

bool HouseAdNetwork::CloseShowing() {
    auto view = Showing();
    if (!view || !view->closable) return false;
    FullScreenAdEvents& events = EventsOf(showing_->format);
    // Frees the slot at once, while the hidden event comes later. The format is read before this
    // and the id comes from the view's copy, because showing_ is gone afterwards.
    showing_.reset();
    PostNow([this, adUnitId = view->adUnitId, &events] { events.hidden.Raise(adUnitId, InfoFor(adUnitId)); });
    return true;
}

void HouseAdNetwork::ClickShowing() {
    if (!showing_) return;
    FullScreenAdEvents& events = EventsOf(showing_->format);
    PostNow([this, adUnitId = showing_->adUnitId, &events] {
        events.clicked.Raise(adUnitId, InfoFor(adUnitId));
    });
}

void HouseAdNetwork::ShowDebugger() {
    std::string line = "house ads: " + std::to_string(creatives_.size()) + " creatives;";
    for (const auto& [adUnitId, unit] : units_)
        line += " " + adUnitId + (unit.ready ? " ready" : unit.loading ? " loading" : " empty") + ";";
    for (const auto& [adUnitId, unit] : banners_)
        line += " banner " + adUnitId + (unit.loaded ? " loaded" : " not loaded") +
                (unit.shown ? ", shown;" : ";");
    engine::Log::Write(line);
}

// ---- Shared
// -------------------------------------------------------------------------------------------------

HouseAdNetwork::Outcome HouseAdNetwork::DrawLoadOutcome(CreativeFormat format) {
    // Offline and missing creatives are answered before the fill draw, so they use up no random
    // number and no turn.
    if (!settings_.networkOnline) return {false, {kOfflineError, "offline"}, 0};
    std::vector<std::size_t> matching;
    for (std::size_t i = 0; i < creatives_.size(); ++i)
        if (creatives_[i].format == format) matching.push_back(i);
    if (matching.empty()) return {false, {kNoCreativeError, "no creative of this format"}, 0};
    if (!Happens(settings_.adsFill)) return {false, {settings_.adsLoadError, "no fill"}, 0};
    // One counter per format, shared by its units and moved only by filled loads. With creatives 0
    // and 2 matching, successive loads get 0, 2, 0.
    std::size_t& turn = nextCreative_[static_cast<int>(format)];
    return {true, {}, matching[turn++ % matching.size()]};
}

// Certain outcomes draw nothing, so default settings leave the game's random sequence alone.
bool HouseAdNetwork::Happens(double probability) {
    if (probability >= 1) return true;
    if (probability <= 0) return false;
    // The comparison is strict: at a probability of 0.25 a draw of 0.2 happens and a draw of 0.25
    // does not.
    return chance_() < probability;
}

void HouseAdNetwork::PostBannerImpression(const std::string& adUnitId) {
    uint64_t showing = banners_.at(adUnitId).showings;
    PostNow([this, adUnitId, showing] {
        // Hidden again before the frame was drawn: nobody saw it.
        const BannerUnit& unit = banners_.at(adUnitId);
        if (!unit.shown || unit.showings != showing) return;
        banner.revenuePaid.Raise(adUnitId, PaidInfo(adUnitId));
    });
}

void HouseAdNetwork::PostImpression(const std::string& adUnitId,
                                    Signal<std::string, AdDetails>& revenuePaid) {
    // The signal is captured by reference, so it has to be a member of this network, which the
    // token guards.
    PostNow([this, adUnitId, &revenuePaid] { revenuePaid.Raise(adUnitId, PaidInfo(adUnitId)); });
}

FullScreenAdEvents& HouseAdNetwork::EventsOf(FullScreenFormat format) {
    if (format == FullScreenFormat::Rewarded) return rewarded;
    return interstitial;
}

// Revenue is 0 here; only PaidInfo, used for the payment events, carries the configured amount.
AdDetails HouseAdNetwork::InfoFor(const std::string& adUnitId) const {
    return {adUnitId, settings_.adsNetwork, "", 0};
}

AdDetails HouseAdNetwork::PaidInfo(const std::string& adUnitId) const {
    return {adUnitId, settings_.adsNetwork, "", settings_.adsRevenue};
}

} // namespace services
