#include "devtools/ADDemo.h"

#include "sdk/ADManager.h"

using Vessly::ADManager;

// The do-nothing handlers replace the manager's stored ones: a later caller that sets only some of the
// callbacks gets these for the rest, as it would after a level's advert.
void ADDemo::DemoShowRewarded() {
    ADManager* ads = ADManager::Instance();
    if (!ads || !ads->IsRewardedAvailable()) return;
    ads->ShowRewarded()
        ->OnRewardedAdReceivedReward(*this, [](std::string, services::AdReward) {})
        ->OnRewardedAdDismissed(*this, [](std::string) {})
        ->OnRewardedAdFailedToDisplay(*this, [](std::string, int) {});
}

void ADDemo::DemoShowInterstitial() {
    ADManager* ads = ADManager::Instance();
    if (!ads || !ads->IsInterstitialAvailable()) return;
    ads->ShowInterstitial()
        ->OnInterstitialDismissed(*this, [](std::string) {})
        ->OnInterstitialFailedToDisplay(*this, [](std::string, int) {});
}

void ADDemo::DemoInterstitialStartTime() {
    if (ADManager* ads = ADManager::Instance()) ads->BeginGamePlayTimer();
}

void ADDemo::DemoInterstitialPauseTime() {
    if (ADManager* ads = ADManager::Instance()) ads->PauseGamePlayTimer();
}
