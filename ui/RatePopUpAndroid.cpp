/*
 * Asks for a rating through the services' dialog and remembers a final answer. RequestStoreReview
 * starts a delayed routine on the first instance made, and that routine gives up when offline,
 * already answered or without services. The answer returns through the event connected in OnEnable
 * and is stored in the key that the next request reads.
 */
#include "ui/RatePopUpAndroid.h"

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "sdk/SdkServices.h"

void RatePopUpAndroid::OnCreate() {
    if (!_instance) _instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void RatePopUpAndroid::OnEnable() {
    services::Services* all = Corvane::SdkServices::Get();
    if (!all) return;
    all->Rate().completed.Connect(owner_, [this](services::RateAnswer answer) {
        // The cast relies on both enums numbering their answers alike, so they must be changed
        // together.
        OnRateUSPopupComplete(static_cast<MessageState>(answer));
    });
}

void RatePopUpAndroid::OnDisable() {
    owner_.End();
}

void RatePopUpAndroid::RequestStoreReview() {
    if (RatePopUpAndroid* popup = Instance())
        popup->StartRoutine(popup->f_RequestStoreReview());
    else
        engine::Log::Write("RatePopUpAndroid: no instance to show the rate dialog");
}

engine::Routine RatePopUpAndroid::f_RequestStoreReview() {
    co_await engine::Seconds(1.0f);
    using Reach = engine::Application::NetworkReachability;
    if (engine::Application::internetReachability() == Reach::NotReachable) co_return;
    if (engine::Prefs::GetInt(kRatedKey, 0) != 0) co_return;
    services::Services* all = Corvane::SdkServices::Get();
    if (!all) co_return;
    std::string product = kProductName;
    services::RateDialog& dialog = all->Rate();
    dialog.Create("Rate " + product,
                  "If you enjoy playing " + product +
                      ", please take a moment to review it. It wont take more than a minute. Thanks",
                  "Rate", "Later", "No, thanks");
    dialog.SetLink(all->Settings().storePageUrl);
    dialog.Show();
}

void RatePopUpAndroid::OnRateUSPopupComplete(MessageState state) {
    // REMIND stores nothing, so a later request can show the dialog again; the other two answers
    // both set the key and end the asking.
    if (state == MessageState::REMIND) return;
    engine::Prefs::SetInt(kRatedKey, 1);
    engine::Prefs::Save();
}
