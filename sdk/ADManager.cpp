/*
 * Drives three advert formats through the ad network, from start-up to the player closing an
 * advert. InitializeAppLovin starts the network, and its answer sets sdkReady_, without which
 * banner creation and loads return at once. Network notifications then move each format's state,
 * call the game's stored callbacks, ask for the next interstitial or rewarded ad and record the
 * step for analytics. A failed load comes back through a delayed call, while a closed or
 * undisplayable advert is reloaded at once. The gameplay clock at the end feeds
 * IsInterstitialAvailable, so it has to be begun and paused around play for an interstitial to
 * fall due.
 */
#include "sdk/ADManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/Color.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "sdk/GdprConsentManager.h"
#include "sdk/SDKManager.h"
#include "sdk/SdkServices.h"

namespace Vessly {
namespace {

using services::AdAction;
using services::AdType;

// These names tie a waiting retry to its format: ScheduleRetry cancels and queues under them, and
// the availability checks look for them with IsInvoking. Both sides must use the same constant, or
// a check would start a load while a retry is still waiting.
constexpr const char* kLoadInterstitial = "LoadInterstitial";
constexpr const char* kLoadRewarded = "LoadRewarded";

// May be null, so callers test the result before use and then do nothing or report the advert as
// not ready.
services::Services* Services() {
    return Corvane::SdkServices::Get();
}

float Now() {
    return static_cast<float>(engine::Time::time());
}

// Needs both a live SDKManager and its initialised flag. It is evaluated afresh at each call,
// which lets the routines below wait on it with engine::Until.
bool AnalyticsReady() {
    Corvane::SDKManager* sdk = Corvane::SDKManager::Instance();
    return sdk && sdk->IsGAInitialized;
}

// A handler for a network notification that reaches the manager only while it lives.
template <class... A> auto Forward(ADManager* manager, void (ADManager::*op)(const A&...)) {
    // The handler holds a Ref and looks the manager up on every call, so a notification that comes
    // after the manager is gone does nothing. The argument types are deduced from the method
    // pointer, so a handler passed here must take all its parameters by const reference.
    engine::Ref<ADManager> self(manager);
    return [self, op](const A&... args) {
        if (ADManager* live = self.get()) (live->*op)(args...);
    };
}

} // namespace

// The switch has no default, so a compiler can warn when a new state lacks a name; the return
// after it covers a value outside the enum.
const char* AdStateName(AdState state) {
    switch (state) {
    case AdState::None:
        return "none";
    case AdState::Loading:
        return "loading";
    case AdState::Ready:
        return "ready";
    case AdState::Showing:
        return "showing";
    }
    return "none";
}

const char* BannerStateName(BannerState state) {
    switch (state) {
    case BannerState::None:
        return "none";
    case BannerState::Loading:
        return "loading";
    case BannerState::Hidden:
        return "hidden";
    case BannerState::Shown:
        return "shown";
    }
    return "none";
}

// ---- creation and the network's notifications -----------------------------------------------------------

int& ADManager::InterstitialDelay() {
    // Delay is declared inside the function, so no other code can name the type and this accessor
    // is the way to the value. The current world is looked up on each call, so call it again
    // rather than keep the reference.
    struct Delay {
        int seconds = 25;
    };
    return engine::World::Current().Local<Delay>().seconds;
}

// The first manager becomes the instance and outlives scene changes; a later one destroys its own
// game object. The rest of the method runs for both: it sets the world's delay from the stored
// preference, or 25 where none is stored.
void ADManager::OnCreate() {
    if (!_instance) {
        _instance = this;
        engine::DontDestroyOnLoad(gameObject());
    } else if (_instance.get() != this) {
        engine::Destroy(gameObject());
    }
    InterstitialDelay() = engine::Prefs::GetInt("int_ad_delay", 25);
    if (services::Services* services = Services()) {
        const services::ServiceSettings& settings = services->Settings();
        // A unit id already set on the component wins; the settings only fill in an empty one.
        if (bannerAdUnitId.empty()) bannerAdUnitId = settings.adsBannerUnit;
        if (interstitialAdUnitId.empty()) interstitialAdUnitId = settings.adsInterstitialUnit;
        if (rewardedAdUnitId.empty()) rewardedAdUnitId = settings.adsRewardedUnit;
    }
}

void ADManager::OnStart() {
    _gameplayDuration = 0;
}

// Pairs with OnDisable: the advert notifications are connected at each enabling and ended at each
// disabling. The initialised notification has its own owner, initialized_, and is not ended there.
void ADManager::OnEnable() {
    ConnectNetwork();
}

void ADManager::OnDisable() {
    // Only the owner is touched: the services may already be gone when the run is torn down.
    network_.End();
}

// Without services nothing is connected, and the next attempt comes only with the next OnEnable. A
// new notification should be connected with network_ as its owner, so that OnDisable ends it too.
void ADManager::ConnectNetwork() {
    services::Services* services = Services();
    if (!services) return;
    services::AdNetwork& ads = services->Ads();
    ads.banner.loaded.Connect(network_, Forward(this, &ADManager::OnBannerAdLoadedEvent));
    ads.banner.loadFailed.Connect(network_, Forward(this, &ADManager::OnBannerAdLoadFailedEvent));
    ads.banner.clicked.Connect(network_, Forward(this, &ADManager::OnBannerAdClickedEvent));
    ads.interstitial.loaded.Connect(network_, Forward(this, &ADManager::OnInterstitialLoadedEvent));
    ads.interstitial.loadFailed.Connect(network_, Forward(this, &ADManager::OnInterstitialFailedEvent));
    ads.interstitial.displayed.Connect(network_, Forward(this, &ADManager::OnInterstitialDisplayedEvent));
    ads.interstitial.displayFailed.Connect(network_,
                                           Forward(this, &ADManager::OnInterstitialFailedToDisplayEvent));
    ads.interstitial.clicked.Connect(network_, Forward(this, &ADManager::OnInterstitialClickedEvent));
    ads.interstitial.hidden.Connect(network_, Forward(this, &ADManager::OnInterstitialHiddenEvent));
    ads.rewarded.loaded.Connect(network_, Forward(this, &ADManager::OnRewardedAdLoadedEvent));
    ads.rewarded.loadFailed.Connect(network_, Forward(this, &ADManager::OnRewardedAdFailedEvent));
    ads.rewarded.displayed.Connect(network_, Forward(this, &ADManager::OnRewardedAdDisplayedEvent));
    ads.rewarded.displayFailed.Connect(network_, Forward(this, &ADManager::OnRewardedAdFailedToDisplayEvent));
    ads.rewarded.clicked.Connect(network_, Forward(this, &ADManager::OnRewardedAdClickedEvent));
    ads.rewarded.rewardEarned.Connect(network_, Forward(this, &ADManager::OnRewardedAdReceivedRewardEvent));
    ads.rewarded.hidden.Connect(network_, Forward(this, &ADManager::OnRewardedAdHiddenEvent));
}

// ---- start-up
// -----------------------------------------------------------------------------------------------

void ADManager::InitializeAppLovin() {
    services::Services* services = Services();
    if (!services) return;
    services::AdNetwork& ads = services->Ads();
    // Consent, the age flag and the key are handed over before Initialize, so the network has them
    // when it starts.
    ads.SetUserConsent(services->Consent().HasUserConsent());
    ads.SetAgeRestricted(false);
    ads.SetKey(services->Settings().adsSdkKey);
    ads.Initialize();
    sdkStarted_ = true;
    engine::Ref<ADManager> self(this);
    // Later launches go on without waiting for the network.
    if (engine::Prefs::HasKey("isPlayedFirstTime"))
        Invoke("ADInitialized", engine::Random::Range(0.3f, 0.5f), [self] {
            if (self) self->ADInitialized();
        });
    // A second start (consent given again after a stop) must not handle the network's answer twice.
    if (initializedConnected_) return;
    initializedConnected_ = true;
    ads.initialized.Connect(initialized_, Forward(this, &ADManager::OnSdkInitializedEvent));
}

// The flag is set first because the three calls at the end return early without it. Only the
// presence of the preference matters, not its value 0: when it is missing, no delayed call was
// queued by InitializeAppLovin, so the game is released from here.
void ADManager::OnSdkInitializedEvent(const services::AdNetworkConfiguration&) {
    sdkReady_ = true;
    if (!engine::Prefs::HasKey("isPlayedFirstTime")) {
        engine::Prefs::SetInt("isPlayedFirstTime", 0);
        ADInitialized();
    }
    InitializeBanner();
    LoadInterstitial();
    LoadRewarded();
}

void ADManager::ADInitialized() {
    AppLovinInitialized.Raise();
}

// The network knows best whether an ad is ready; the manager knows what it asked for.
static AdState Tracked(AdState asked, bool ready) {
    // Showing wins over the network's answer, since the next ad may already be ready while one is
    // on screen. A remembered Ready that the network no longer confirms becomes None, and a
    // remembered None becomes Ready if the network has an ad.
    if (asked == AdState::Showing) return AdState::Showing;
    if (ready) return AdState::Ready;
    return asked == AdState::Loading ? AdState::Loading : AdState::None;
}

AdState ADManager::Interstitial() const {
    services::Services* services = Services();
    return Tracked(interstitialState_, services && services->Ads().IsInterstitialReady(interstitialAdUnitId));
}

AdState ADManager::Rewarded() const {
    services::Services* services = Services();
    return Tracked(rewardedState_, services && services->Ads().IsRewardedReady(rewardedAdUnitId));
}

// sdkStarted_ stays true after the network has answered, so sdkReady_ has to be tested first.
const char* ADManager::SdkStateName() const {
    if (sdkReady_) return "ready";
    return sdkStarted_ ? "starting" : "off";
}

// ---- banner
// -------------------------------------------------------------------------------------------------

void ADManager::InitializeBanner() {
    services::Services* services = Services();
    if (!services || !sdkReady_) return;
    services::AdNetwork& ads = services->Ads();
    ads.CreateBanner(bannerAdUnitId, services::BannerPosition::BottomCenter);
    ads.SetBannerExtra(bannerAdUnitId, "adaptive_banner", "true");
    ads.SetBannerColor(bannerAdUnitId, engine::Color{1, 1, 1, 1});
    // Only None becomes Loading, so a repeated call does not make a hidden or shown banner look as
    // if it were loading.
    if (bannerState_ == BannerState::None) bannerState_ = BannerState::Loading;
    StartRoutine(CallRequestGAEvent(AdType::Banner));
}

// The network is told to show the banner whatever the state, but only a loaded, hidden one is
// marked Shown. Called while the banner is loading, it leaves the state at Loading until
// OnBannerAdLoadedEvent.
void ADManager::ShowBanner() {
    services::Services* services = Services();
    if (!services) return;
    services->Ads().ShowBanner(bannerAdUnitId);
    if (bannerState_ == BannerState::Hidden) bannerState_ = BannerState::Shown;
    StartRoutine(CallShowGAEvent());
}

// Hidden must be set before ShowBanner, which moves only Hidden to Shown; the other way round a
// visible banner would be reported as hidden. Without verified consent the banner stays hidden
// until ShowBanner is called from elsewhere.
void ADManager::OnBannerAdLoadedEvent(const std::string& adUnitId, const Details&) {
    bannerState_ = BannerState::Hidden;
    if (Corvane::GdprConsentManager::GetConsentInfo().ConsentVerified) ShowBanner();
    RecordAd(AdAction::Loaded, AdType::Banner, adUnitId);
}

void ADManager::OnBannerAdLoadFailedEvent(const std::string& adUnitId, const Error& error) {
    // The banner is never reloaded.
    if (bannerState_ == BannerState::Loading) bannerState_ = BannerState::None;
    RecordFailure(AdType::Banner, adUnitId, error.code);
}

void ADManager::OnBannerAdClickedEvent(const std::string& adUnitId, const Details&) {
    RecordAd(AdAction::Clicked, AdType::Banner, adUnitId);
}

// ---- loading and retry -----------------------------------------------------------------------------------

float ADManager::RetryDelay(int failures) {
    // The count is clamped to 1 to 6 before it becomes the power of two: 0 failures still wait 2
    // seconds, 3 wait 8, and 9 wait 64 like 6.
    return std::pow(2.0f, static_cast<float>(std::min(6, std::max(1, failures))));
}

// The retry runs a load method by pointer, through a Ref, so it does nothing if the manager has
// gone in the meantime. The name must be the one the format's availability check passes to
// IsInvoking.
void ADManager::ScheduleRetry(const char* name, int failures, void (ADManager::*load)()) {
    // Never two of the same: a new failure replaces a waiting retry.
    CancelInvoke(name);
    engine::Ref<ADManager> self(this);
    Invoke(name, RetryDelay(failures), [self, load] {
        if (ADManager* live = self.get()) (live->*load)();
    });
}

// Does nothing until the network has reported itself started. Only None becomes Loading, so a load
// asked for while an ad is ready or on screen keeps that state; handlers that want Loading to show
// must set None first.
void ADManager::LoadInterstitial() {
    services::Services* services = Services();
    if (!services || !sdkReady_) return;
    services->Ads().LoadInterstitial(interstitialAdUnitId);
    if (interstitialState_ == AdState::None) interstitialState_ = AdState::Loading;
    StartRoutine(CallRequestGAEvent(AdType::Interstitial));
}

void ADManager::LoadRewarded() {
    services::Services* services = Services();
    if (!services || !sdkReady_) return;
    services->Ads().LoadRewarded(rewardedAdUnitId);
    if (rewardedState_ == AdState::None) rewardedState_ = AdState::Loading;
    StartRoutine(CallRequestGAEvent(AdType::RewardedVideo));
}

// ---- interstitial -----------------------------------------------------------------------------------------

bool ADManager::IsInterstitialAvailable() {
    // Only play already added to _gameplayDuration counts, so the timer must be paused before this
    // check. With a delay of 25, a count of 24.9 returns false without touching the network, and
    // 25 goes on to ask it.
    if (_gameplayDuration < static_cast<float>(InterstitialDelay())) return false;
    services::Services* services = Services();
    if (!services) return false;
    if (services->Ads().IsInterstitialReady(interstitialAdUnitId)) return true;
    // A missing ad is requested for a later check, and this one still answers false. When a retry
    // is waiting it is left to do the work, so frequent checks do not cut the back-off short.
    if (!IsInvoking(kLoadInterstitial)) LoadInterstitial();
    return false;
}

// Returns the manager in every case, so calls can be chained and the result does not tell whether
// an ad was shown. With no ad ready, neither interstitial callback is called. Showing lasts until
// the network reports the ad hidden or not displayed.
ADManager* ADManager::ShowInterstitial() {
    services::Services* services = Services();
    if (!services || !services->Ads().IsInterstitialReady(interstitialAdUnitId)) return this;
    services->Ads().ShowInterstitial(interstitialAdUnitId);
    interstitialState_ = AdState::Showing;
    return this;
}

// There is one slot per outcome: a new registration replaces the former one, whoever owned it. The
// callback is not cleared after a call, so it serves later interstitials too while its owner
// lives.
ADManager* ADManager::OnInterstitialDismissed(const engine::Object& owner,
                                              std::function<void(std::string)> callback) {
    OnInterstitialDismissedDelegate = {owner.Id(), std::move(callback)};
    return this;
}

ADManager* ADManager::OnInterstitialFailedToDisplay(const engine::Object& owner,
                                                    std::function<void(std::string, int)> callback) {
    OnInterstitialFailedToDisplayDelegate = {owner.Id(), std::move(callback)};
    return this;
}

void ADManager::OnInterstitialLoadedEvent(const std::string& adUnitId, const Details&) {
    // The next failure starts again from the shortest wait, 2 seconds. An ad can finish loading
    // while another is on screen, so Showing is kept.
    interstitialRetryAttempt = 0;
    if (interstitialState_ != AdState::Showing) interstitialState_ = AdState::Ready;
    RecordAd(AdAction::Loaded, AdType::Interstitial, adUnitId);
}

void ADManager::OnInterstitialFailedEvent(const std::string& adUnitId, const Error& error) {
    // The count goes up before the delay is worked out, so a first failure waits 2 seconds and a
    // second in a row waits 4.
    ++interstitialRetryAttempt;
    if (interstitialState_ != AdState::Showing) interstitialState_ = AdState::None;
    ScheduleRetry(kLoadInterstitial, interstitialRetryAttempt, &ADManager::LoadInterstitial);
    RecordFailure(AdType::Interstitial, adUnitId, error.code);
}

// Only records the show; ShowInterstitial has already set the state.
void ADManager::OnInterstitialDisplayedEvent(const std::string& adUnitId, const Details&) {
    RecordAd(AdAction::Show, AdType::Interstitial, adUnitId);
}

void ADManager::OnInterstitialFailedToDisplayEvent(const std::string& adUnitId, const Error& error,
                                                   const Details&) {
    // None comes first so that LoadInterstitial can mark the format Loading. The reload is
    // immediate and leaves the retry count alone, because it was the display that failed and not a
    // load.
    interstitialState_ = AdState::None;
    if (OnInterstitialFailedToDisplayDelegate) OnInterstitialFailedToDisplayDelegate(adUnitId, error.code);
    LoadInterstitial();
    RecordFailure(AdType::Interstitial, adUnitId, error.code);
}

void ADManager::OnInterstitialClickedEvent(const std::string& adUnitId, const Details&) {
    RecordAd(AdAction::Clicked, AdType::Interstitial, adUnitId);
}

// The callback runs before the reload and before the play count is cleared, so it still sees the
// old count. Clearing it here makes the next interstitial wait for a full InterstitialDelay of
// counted play.
void ADManager::OnInterstitialHiddenEvent(const std::string& adUnitId, const Details&) {
    interstitialState_ = AdState::None;
    if (OnInterstitialDismissedDelegate) OnInterstitialDismissedDelegate(adUnitId);
    LoadInterstitial();
    _gameplayDuration = 0;
}

// ---- rewarded ---------------------------------------------------------------------------------------------

bool ADManager::IsRewardedAvailable() {
    services::Services* services = Services();
    if (!services) return false;
    if (services->Ads().IsRewardedReady(rewardedAdUnitId)) return true;
    if (!IsInvoking(kLoadRewarded)) LoadRewarded();
    return false;
}

ADManager* ADManager::ShowRewarded() {
    services::Services* services = Services();
    if (!services || !services->Ads().IsRewardedReady(rewardedAdUnitId)) {
        // This callback runs inside ShowRewarded itself, so it must be registered earlier in the
        // chain; OnRewardedNotAvailable called on the result comes too late for this request.
        if (OnRewardedAdNotAvailableDelegate) OnRewardedAdNotAvailableDelegate();
        return this;
    }
    // Adds the play since _startTime before the advert opens, by the same sum as
    // PauseGamePlayTimer, so the timer must have been begun.
    _gameplayDuration += Now() - _startTime;
    services->Ads().ShowRewarded(rewardedAdUnitId);
    rewardedState_ = AdState::Showing;
    return this;
}

// Runs when the network reports the reward, not when the advert closes. A caller that has to act
// on both registers OnRewardedAdDismissed as well.
ADManager*
ADManager::OnRewardedAdReceivedReward(const engine::Object& owner,
                                      std::function<void(std::string, services::AdReward)> callback) {
    OnRewardedAdReceivedRewardDelegate = {owner.Id(), std::move(callback)};
    return this;
}

ADManager* ADManager::OnRewardedAdDismissed(const engine::Object& owner,
                                            std::function<void(std::string)> callback) {
    OnRewardedDismissedDelegate = {owner.Id(), std::move(callback)};
    return this;
}

ADManager* ADManager::OnRewardedAdFailedToDisplay(const engine::Object& owner,
                                                  std::function<void(std::string, int)> callback) {
    OnRewardedFailedToDisplayDelegate = {owner.Id(), std::move(callback)};
    return this;
}

// Kept in the same way as the other callbacks, but called by ShowRewarded and not by a network
// notification, also when there are no services at all.
ADManager* ADManager::OnRewardedNotAvailable(const engine::Object& owner, std::function<void()> callback) {
    OnRewardedAdNotAvailableDelegate = {owner.Id(), std::move(callback)};
    return this;
}

void ADManager::OnRewardedAdLoadedEvent(const std::string& adUnitId, const Details&) {
    rewardedRetryAttempt = 0;
    if (rewardedState_ != AdState::Showing) rewardedState_ = AdState::Ready;
    RecordAd(AdAction::Loaded, AdType::RewardedVideo, adUnitId);
}

void ADManager::OnRewardedAdFailedEvent(const std::string& adUnitId, const Error& error) {
    // Rewarded ads have their own count and retry name, so their failures neither lengthen nor
    // cancel an interstitial's retry.
    ++rewardedRetryAttempt;
    if (rewardedState_ != AdState::Showing) rewardedState_ = AdState::None;
    ScheduleRetry(kLoadRewarded, rewardedRetryAttempt, &ADManager::LoadRewarded);
    RecordFailure(AdType::RewardedVideo, adUnitId, error.code);
}

void ADManager::OnRewardedAdDisplayedEvent(const std::string& adUnitId, const Details&) {
    RecordAd(AdAction::Show, AdType::RewardedVideo, adUnitId);
}

void ADManager::OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const Error& error,
                                                 const Details&) {
    // As with the interstitial, None must be set before LoadRewarded for the new load to show as
    // Loading.
    rewardedState_ = AdState::None;
    if (OnRewardedFailedToDisplayDelegate) OnRewardedFailedToDisplayDelegate(adUnitId, error.code);
    LoadRewarded();
    RecordFailure(AdType::RewardedVideo, adUnitId, error.code);
}

void ADManager::OnRewardedAdClickedEvent(const std::string& adUnitId, const Details&) {
    RecordAd(AdAction::Clicked, AdType::RewardedVideo, adUnitId);
}

void ADManager::OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const services::AdReward& reward,
                                                const Details&) {
    // Earning a reward starts the count of play anew, so the next interstitial is a full delay
    // away. It comes before the callback, which therefore already sees a count of 0. The state
    // stays Showing until the ad is hidden.
    ResetGamePlayTimer(true);
    if (OnRewardedAdReceivedRewardDelegate) OnRewardedAdReceivedRewardDelegate(adUnitId, reward);
    RecordAd(AdAction::RewardReceived, AdType::RewardedVideo, adUnitId);
}

// The play count is not cleared here, unlike after an interstitial: closing an advert without a
// reward keeps the play counted so far.
void ADManager::OnRewardedAdHiddenEvent(const std::string& adUnitId, const Details&) {
    rewardedState_ = AdState::None;
    if (OnRewardedDismissedDelegate) OnRewardedDismissedDelegate(adUnitId);
    LoadRewarded();
}

// ---- the gameplay clock ---------------------------------------------------------------------------------

void ADManager::BeginGamePlayTimer() {
    _startTime = Now();
}

// Does not move _startTime, so each pause needs its own BeginGamePlayTimer before it; a second
// pause alone would add the same stretch again.
void ADManager::PauseGamePlayTimer() {
    _gameplayDuration += Now() - _startTime;
}

// With false, a stretch already running keeps its start and is added whole at the next pause; with
// true, the part played so far is dropped as well.
void ADManager::ResetGamePlayTimer(bool shouldResetStartTime) {
    _gameplayDuration = 0;
    if (shouldResetStartTime) _startTime = Now();
}

// ---- analytics
// -----------------------------------------------------------------------------------------------

services::AdErrorKind ADManager::GetLatestAdError(int errorCode) {
    switch (errorCode) {
    case -1:
        return services::AdErrorKind::Undefined;
    case 204:
        return services::AdErrorKind::NoFill;
    case -1009:
        return services::AdErrorKind::Offline;
    case -5001:
        return services::AdErrorKind::UnableToPrecache;
    default:
        return services::AdErrorKind::Unknown;
    }
}

void ADManager::RecordAd(AdAction action, AdType type, const std::string& unit) {
    services::Services* services = Services();
    if (!services || !AnalyticsReady()) return;
    services->Analytics().RecordAd(action, type, services->Settings().adsNetwork, unit);
}

// Failed loads and failed displays are both recorded as FailedShow; what sets them apart is the
// error kind derived from the code.
void ADManager::RecordFailure(AdType type, const std::string& unit, int errorCode) {
    services::Services* services = Services();
    if (!services || !AnalyticsReady()) return;
    services->Analytics().RecordAd(AdAction::FailedShow, type, services->Settings().adsNetwork, unit,
                                   GetLatestAdError(errorCode));
}

engine::Routine ADManager::CallRequestGAEvent(AdType adType) {
    // Recorded with the request when analytics is up, so it comes before the network's answer.
    if (!AnalyticsReady()) co_await engine::Until(AnalyticsReady);
    // The unit is chosen after the wait, so an id changed in the meantime is the one recorded. Any
    // type other than banner and interstitial takes the rewarded unit.
    const std::string& unit = adType == AdType::Banner         ? bannerAdUnitId
                              : adType == AdType::Interstitial ? interstitialAdUnitId
                                                               : rewardedAdUnitId;
    RecordAd(AdAction::Request, adType, unit);
}

// The manager connects no displayed notification for the banner, so its show is recorded from
// ShowBanner, once analytics is up.
engine::Routine ADManager::CallShowGAEvent() {
    co_await engine::Until(AnalyticsReady);
    RecordAd(AdAction::Show, AdType::Banner, bannerAdUnitId);
}

} // namespace Vessly
