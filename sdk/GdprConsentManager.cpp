/*
 * Waits for the consent package's confirmation, stores the answer in the run's state, then tells
 * listeners and starts attribution. The static entry point needs a live gate, because the waiting
 * routine runs on that component.
 */
#include "sdk/GdprConsentManager.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "sdk/AppsFlyerAnalytics.h"
#include "sdk/SdkServices.h"

namespace Corvane {

void GdprConsentManager::OnCreate() {
    // The first gate stays; a later one removes its own object and leaves _instance alone.
    if (_instance && _instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    _instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void GdprConsentManager::CheckForGdprConsent() {
    if (Run()._isConsentWindowShown) return;
    GdprConsentManager* gate = Instance();
    if (!gate) {
        engine::Log::Write("GdprConsentManager: no consent gate in this run; consent stays unverified");
        return;
    }
    gate->StartRoutine(gate->f_CheckForGdprConsent());
}

engine::Routine GdprConsentManager::f_CheckForGdprConsent() {
    co_await engine::Seconds(0.5f);
    services::Services* services = SdkServices::Get();
    if (!services) co_return;
    // The confirmation may come long after this routine has ended, so the callback tests a
    // reference instead of using this directly.
    engine::Ref<GdprConsentManager> self(this);
    services->Consent().HandleConsent(package_, [self] {
        if (self) self->OnConsentConfirmed();
    });
    Run()._isConsentWindowShown = true;
}

void GdprConsentManager::OnConsentConfirmed() {
    services::Services* services = SdkServices::Get();
    bool given = services && services->Consent().HasUserConsent();
    // The shared record is written before the event is raised, so a listener calling
    // GetConsentInfo sees the same answer it was passed.
    ConsentInfo& info = Run()._gdprConsentInfo;
    info = ConsentInfo(given ? ConsentState::Applies : ConsentState::DoesNotApply, true, true, true);
    OnGdprConsentVerified.Raise(info);
    if (Vessly::AppsFlyerAnalytics* attribution = Vessly::AppsFlyerAnalytics::Instance())
        attribution->Initialize();
}

} // namespace Corvane
