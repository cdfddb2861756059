#include "content/SdkObject.h"

#include "content/Templates.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "sdk/ABManager.h"
#include "sdk/ADManager.h"
#include "sdk/AdRevenueTracker.h"
#include "sdk/AdsOnIdleTimeHandler.h"
#include "sdk/AppsFlyerAnalytics.h"
#include "sdk/FirebaseController.h"
#include "sdk/GdprConsentManager.h"
#include "sdk/HouseAdOverlay.h"
#include "sdk/SDKManager.h"
#include "sdk/SdkServices.h"

namespace content {

void AddSdkObject() {
    // A second loading scene in the same run finds the first one's object.
    if (Vessly::ADManager::Instance()) return;
    engine::GameObject* sdk = engine::CreateObject("SDK");
    auto* ads = sdk->AddComponent<Vessly::ADManager>();
    sdk->AddComponent<Corvane::SDKManager>();
    sdk->AddComponent<Corvane::GdprConsentManager>();
    auto* idle = sdk->AddComponent<Vessly::AdsOnIdleTimeHandler>();
    sdk->AddComponent<Vessly::FirebaseController>();
    auto* attribution = sdk->AddComponent<Vessly::AppsFlyerAnalytics>();
    // Deployment settings of the attribution account; the stand-in service takes any.
    attribution->devKey = "floorfall-attribution-key";
    attribution->appID = "floorfall";
    sdk->AddComponent<Corvane::ABManager>()->abGroups = Corvane::ABManager::ShippedGroups();
    if (services::Services* services = Corvane::SdkServices::Get()) {
        const services::ServiceSettings& settings = services->Settings();
        ads->bannerAdUnitId = settings.adsBannerUnit;
        ads->interstitialAdUnitId = settings.adsInterstitialUnit;
        ads->rewardedAdUnitId = settings.adsRewardedUnit;
        ads->UserIdleTimer = settings.adsIdleSeconds;
        idle->interstitialAdUnitId = settings.adsIdleUnit;
    }
    Vessly::HouseAdOverlay::Create(sdk->transform(), BuildAdTower);
    // Revenue is forwarded from the first scene on, whether or not consent has come.
    Vessly::AdRevenueTracker::Initialize();
}

} // namespace content
