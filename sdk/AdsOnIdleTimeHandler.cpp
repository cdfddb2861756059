/*
 * Counts the time since the last input and asks for an interstitial when it grows too long.
 * OnFrame restarts the count on input and otherwise lets IsDue decide; RequestAd then blocks
 * further requests until the advert is dismissed or fails.
 */
#include "sdk/AdsOnIdleTimeHandler.h"

#include "platform/engine/Input.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "sdk/ADManager.h"
#include "sdk/GdprConsentManager.h"
#include "sdk/SdkServices.h"

namespace Vessly {
namespace {

float Now() {
    return static_cast<float>(engine::Time::time());
}

} // namespace

void AdsOnIdleTimeHandler::OnStart() {
    // Without this the count would run from 0: a component started at 100 s with an idle time of
    // 30 would be due in its first untouched frame.
    _lastIdleTime = Now();
}

void AdsOnIdleTimeHandler::OnFrame() {
    float now = Now();
    // A finger held down is not idle, however long it stays; nor is a tap too quick to be held in any frame.
    if (engine::Input::anyKey() || engine::Input::anyEvent()) {
        _lastIdleTime = now;
        return;
    }
    if (IsDue(now)) RequestAd(now);
}

bool AdsOnIdleTimeHandler::IsDue(float now) const {
    ADManager* manager = ADManager::Instance();
    services::Services* services = Corvane::SdkServices::Get();
    if (!manager || !services) return false;
    return now - _lastIdleTime > static_cast<float>(manager->UserIdleTimer) && !_isAdShownOnIdleTime &&
           Corvane::GdprConsentManager::GetConsentInfo().ConsentVerified &&
           services->Ads().IsInterstitialReady(interstitialAdUnitId);
}

void AdsOnIdleTimeHandler::RequestAd(float now) {
    // Set before the advert is asked for, so a callback that comes at once is not overwritten. The
    // restarted count makes a failed advert wait a full idle time before the next try.
    _isAdShownOnIdleTime = true;
    _lastIdleTime = now;
    ADManager::Instance()
        ->ShowInterstitial()
        ->OnInterstitialDismissed(*this,
                                  [this](std::string) {
                                      _isAdShownOnIdleTime = false;
                                      if (ADManager* manager = ADManager::Instance())
                                          manager->ResetGamePlayTimer(true);
                                  })
        ->OnInterstitialFailedToDisplay(*this, [this](std::string, int) { _isAdShownOnIdleTime = false; });
}

} // namespace Vessly
