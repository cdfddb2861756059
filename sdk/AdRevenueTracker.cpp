/*
 * Connects the ad network's revenue events to two sinks. Initialize subscribes once per world;
 * after that each paid impression arrives in OnAdRevenuePaidEvent, which hands it to attribution
 * first and then, if its checks pass, logs it to app analytics. The country code comes in through
 * a separate event and is kept in the shared state until a purchase needs it.
 */
#include "sdk/AdRevenueTracker.h"

#include "platform/engine/Application.h"
#include "platform/engine/World.h"
#include "platform/services/Owner.h"
#include "sdk/AppsFlyerAnalytics.h"
#include "sdk/FirebaseController.h"
#include "sdk/SdkServices.h"

namespace Vessly {
namespace {

struct TrackerState {
    bool registered = false;
    bool debugBuild = false;
    std::string countryCode;
    services::Owner listener;
};

TrackerState& State() {
    return engine::World::Current().Local<TrackerState>();
}

} // namespace

void AdRevenueTracker::Initialize() {
    services::Services* hub = Corvane::SdkServices::Get();
    TrackerState& state = State();
    // With no services yet, this returns before registered is set, so a later call can still
    // subscribe. Once set, the flag stops a second call from connecting the listener twice and
    // counting each impression double.
    if (state.registered || !hub) return;
    services::AdNetwork& ads = hub->Ads();
    for (auto* paid :
         {&ads.interstitial.revenuePaid, &ads.banner.revenuePaid, &ads.rewarded.revenuePaid,
          &ads.crossPromo.revenuePaid, &ads.mrec.revenuePaid, &ads.rewardedInterstitial.revenuePaid})
        paid->Connect(state.listener, OnAdRevenuePaidEvent);
    ads.initialized.Connect(state.listener, [](const services::AdNetworkConfiguration& configuration) {
        State().countryCode = configuration.countryCode;
    });
    state.registered = true;
    state.debugBuild = engine::Application::isDevelopmentBuild();
}

void AdRevenueTracker::OnAdRevenuePaidEvent(const std::string& adUnitId, const services::AdDetails& adInfo) {
    if (AppsFlyerAnalytics* attribution = AppsFlyerAnalytics::Instance())
        attribution->OnAdRevenuePaidEvent(adUnitId, adInfo);
    FirebaseController* firebase = FirebaseController::Instance();
    services::Services* hub = Corvane::SdkServices::Get();
    // These checks bind only the analytics event; attribution already has the impression. Revenue
    // of 0 is logged, -1 is not.
    if (!firebase || !firebase->isFirebaseInitialized || adInfo.revenue < 0 || !hub) return;
    hub->App().LogEvent("purchase", {{"value", adInfo.revenue},
                                     {"currency", "USD"},
                                     {"location", State().countryCode},
                                     {"networkName", adInfo.networkName},
                                     {"adUnitIdentifier", adInfo.adUnitIdentifier}});
}

const std::string& AdRevenueTracker::CountryCode() {
    return State().countryCode;
}

} // namespace Vessly
