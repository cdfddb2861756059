/*
 * Runs the hint offer from button to reward. X5BUTTON shows a rewarded advert if one is ready and
 * the device is online; the reward callback calls RandomButton, which raises the hero's number
 * over time, triggers the victory animation and closes the panel, while a dismissed or failed
 * advert just closes it. Game over sets a flag that keeps OpenClosePanel from acting again.
 */
#include "ui/HelperPanel.h"

#include <algorithm>
#include <climits>
#include <string>

#include "battle/BattleEvents.h"
#include "battle/Character.h"
#include "battle/CharacterUpgradeManager.h"
#include "core/EventManager.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Application.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Tween.h"
#include "sdk/ADManager.h"

namespace {

Character* SceneHero() {
    CharacterUpgradeManager* outfit = engine::FindObjectOfType<CharacterUpgradeManager>();
    return outfit ? outfit->character.get() : nullptr;
}

// Powers stop at the 32-bit limit, as every fight's sum does.
int Boosted(int healt, int times) {
    // The product is formed in 64 bits, so 500,000,000 times 5 is 2,500,000,000 and is cut to
    // 2,147,483,647 instead of overflowing.
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(healt) * times, INT_MIN, INT_MAX));
}

bool Online() {
    using engine::Application::NetworkReachability;
    return engine::Application::internetReachability() != NetworkReachability::NotReachable;
}

} // namespace

void HelperPanel::OnEnable() {
    events_ += EventManager::GameOver.Connect(this, &HelperPanel::GameOver);
    events_ += EventManager::CharacterTake.Connect(this, &HelperPanel::CharacterTake);
}

void HelperPanel::CharacterTake(Character* figure) {
    // The player moves on without the offer; the check after the move offers it again if still stuck.
    if (figure && figure->startSlotType == SlotType::Friendly) OpenClosePanel(false);
}

void HelperPanel::OnDisable() {
    events_.Clear();
}

void HelperPanel::OnStart() {
    player = SceneHero();
}

void HelperPanel::OpenClosePanel(bool active) {
    // After game over this returns even for a close, so GameOver hides the panel itself.
    if (gameOver || !panel) return;
    panel->SetActive(active);
}

void HelperPanel::X5BUTTON() {
    Vessly::ADManager* ads = Vessly::ADManager::Instance();
    if (!ads || !ads->IsRewardedAvailable() || !Online()) {
        OpenClosePanel(false);
        return;
    }
    ads->ShowRewarded()
        ->OnRewardedAdReceivedReward(*this, [this](std::string, services::AdReward) { RandomButton(); })
        ->OnRewardedAdDismissed(*this, [this](std::string) { OpenClosePanel(false); })
        ->OnRewardedAdFailedToDisplay(*this, [this](std::string, int) { OpenClosePanel(false); });
}

void HelperPanel::RandomButton() {
    // If no hero was found at start, it is looked up again before the reward is given.
    if (!player) player = SceneHero();
    if (Character* hero = player.get()) {
        int from = hero->healt;
        int to = Boosted(from, kBoost);
        engine::Ref<Character> figure = hero;
        // A hero of 12 counts up to 60 over one second. The reference is tested at each step
        // because the hero may be gone before the count ends.
        engine::Tween::Int(*hero, from, to, kBoostSeconds, [figure](int value) {
            if (figure) figure->healt = value;
        }).OnUpdate(*hero, [hero] { hero->WriteHealt(); });
        if (hero->animator) hero->animator->SetTrigger("Victory");
        if (auto* outfit = hero->gameObject()->GetComponent<CharacterUpgradeManager>()) outfit->OpenCloak();
    }
    OpenClosePanel(false);
}

void HelperPanel::GameOver(bool) {
    gameOver = true;
    if (panel) panel->SetActive(false);
}
