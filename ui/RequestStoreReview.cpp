/*
 * Answers the rating panel's buttons and closes it when a level ends. SUBMIT and NOTHANKS store
 * the answer through Answered, while CANCEL and game over only hide the panel.
 */
#include "ui/RequestStoreReview.h"

#include "core/EventManager.h"
#include "platform/engine/Prefs.h"
#include "sdk/SdkServices.h"

namespace {

void Answered() {
    engine::Prefs::SetInt(RequestStoreReview::kAnsweredKey, 1);
    engine::Prefs::Save();
}

} // namespace

void RequestStoreReview::OnEnable() {
    events_ += EventManager::GameOver.Connect(this, &RequestStoreReview::GameOver);
}

void RequestStoreReview::OnDisable() {
    events_.Clear();
}

void RequestStoreReview::GameOver(bool) {
    CANCEL();
}

void RequestStoreReview::OpenClosePanel(bool active) {
    if (android_panel) android_panel->SetActive(active);
}

bool RequestStoreReview::IsOpen() const {
    return android_panel && android_panel->activeSelf();
}

void RequestStoreReview::SUBMIT() {
    // Stored before the services are asked for, so the answer is kept even when Get returns null
    // and no page opens.
    Answered();
    OpenClosePanel(false);
    if (services::Services* all = Corvane::SdkServices::Get())
        all->Links().Open(all->Settings().storePageUrl);
}

void RequestStoreReview::CANCEL() {
    OpenClosePanel(false);
}

void RequestStoreReview::NOTHANKS() {
    Answered();
    OpenClosePanel(false);
}
