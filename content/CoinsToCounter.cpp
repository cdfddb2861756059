#include "content/CoinsToCounter.h"

#include "content/WidgetMotion.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "ui/GG_UI_CoinFlight.h"
#include "ui/GG_UI_CoinPanel.h"
#include "ui/GG_UI_CurrencyPanel.h"

namespace content {

namespace {

bool Shown(const engine::Ref<engine::Widget>& icon) {
    return icon && icon->isActiveAndEnabled();
}

// The balance's coin icon while it shows; at the level's end, which may come with the very blow that
// opened the chest, the reward's.
engine::Widget* CounterIcon() {
    auto* currency = engine::FindObjectOfType<GG_UI_CurrencyPanel>();
    if (!currency) return nullptr;
    if (currency->coinPanel && Shown(currency->coinPanel->coinIcon))
        return currency->coinPanel->coinIcon.get();
    if (currency->levelEnd && Shown(currency->levelEnd->coinIcon)) return currency->levelEnd->coinIcon.get();
    return nullptr;
}

} // namespace

void CoinsToCounter::OnStart() {
    const engine::Camera* camera = engine::Camera::Main();
    engine::Widget* icon = CounterIcon();
    if (!camera || !icon) return;
    engine::Vec3 at = camera->WorldToScreenPoint(transform()->position());
    if (at.z <= camera->nearClip) return;
    auto* currency = engine::FindObjectOfType<GG_UI_CurrencyPanel>();
    flying_ = GG_UI_CoinFlight::Launch(currency->transform(), {at.x, at.y}, icon->ScreenCenter(),
                                       icon->size.x, kSeconds, kCoins) != nullptr;
    // The counter's group swells as each coin lands.
    engine::Transform* group = icon->transform()->parent();
    counter_ = group ? group->gameObject()->GetComponent<ChangeBump>() : nullptr;
}

void CoinsToCounter::OnAfterFrame() {
    if (!flying_) return;
    // Counted on the flight's own clock: the flight is gone in the frame its last coin lands.
    age_ += engine::Time::deltaTime();
    int landed = 0;
    while (landed < kCoins && GG_UI_CoinFlight::LandingTime(landed, kCoins, kSeconds) <= age_)
        ++landed;
    if (landed == landed_) return;
    landed_ = landed;
    flying_ = landed_ < kCoins;
    if (counter_) counter_->Kick();
}

} // namespace content
