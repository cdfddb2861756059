#include "content/SdkObject.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "sdk/ADManager.h"
#include "sdk/AdsOnIdleTimeHandler.h"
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
    if (services::Services* services = Corvane::SdkServices::Get()) {
        const services::ServiceSettings& settings = services->Settings();
        ads->bannerAdUnitId = settings.adsBannerUnit;
        ads->interstitialAdUnitId = settings.adsInterstitialUnit;
        ads->rewardedAdUnitId = settings.adsRewardedUnit;
        ads->UserIdleTimer = settings.adsIdleSeconds;
        idle->interstitialAdUnitId = settings.adsIdleUnit;
    }
    Vessly::HouseAdOverlay::Create(sdk->transform());
}

} // namespace content
