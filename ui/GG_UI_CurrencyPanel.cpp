#include "ui/GG_UI_CurrencyPanel.h"

#include <cmath>
#include <string>

#include "battle/Character.h"
#include "core/EventManager.h"
#include "core/TextTable.h"
#include "platform/engine/Application.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "sdk/ADManager.h"
#include "ui/GG_UI_CoinFlight.h"

namespace {

constexpr float kEndCountSeconds = 0.5f;
// Longer than the count of 0.5 seconds, so the number and the flying coins have finished before
// WinGame is raised.
constexpr float kEndWaitSeconds = 0.6f;
constexpr float kRewardCountSeconds = 0.5f;

// Where the hero stands on the screen: the level's coins are won there. The middle without a hero.
engine::Vec2 HeroOnScreen() {
    const engine::Vec2 middle{360, 640};
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return middle;
    // The first friendly figure found is taken as the hero.
    for (Character* figure : engine::FindObjectsOfType<Character>()) {
        if (figure->startSlotType != SlotType::Friendly) continue;
        engine::Vec3 at = camera->WorldToScreenPoint(figure->transform()->position());
        return {at.x, at.y};
    }
    return middle;
}

} // namespace

void GG_UI_CurrencyPanel::FlyCoins(engine::Vec2 from, float seconds) {
    const engine::Widget* icon = levelEnd ? levelEnd->coinIcon.get() : nullptr;
    if (icon) GG_UI_CoinFlight::Launch(transform(), from, icon->ScreenCenter(), icon->size.x, seconds);
}

void GG_UI_CurrencyPanel::OnEnable() {
    events_ += EventManager::GameOver.Connect(this, &GG_UI_CurrencyPanel::GameOver);
    events_ += EventManager::SetChest.Connect(this, &GG_UI_CurrencyPanel::ChestOpen);
}

void GG_UI_CurrencyPanel::OnDisable() {
    events_.Clear();
    counting_ = false; // the count's routine ends with the object
}

void GG_UI_CurrencyPanel::OnPhysicsStep() {
    UpdateIndicator();
}

// Also starts the pointer's swing, which stands still until `loop` is set.
void GG_UI_CurrencyPanel::SetVariable(GameData* data) {
    loop = true;
    gameData = data;
    if (coinPanel && gameData) coinPanel->SetCoin(gameData->coin);
}

// Only remembered here; GameOver adds it to the reward.
void GG_UI_CurrencyPanel::ChestOpen(int coin) {
    chestCoin = coin;
}

// The steps begin at 30 and 60: 29 gives 50, 30 gives 75 and 60 gives 100. A negative number gives
// nothing.
int GG_UI_CurrencyPanel::RewardBase(int levelLoop) {
    if (levelLoop < 0) return 0;
    if (levelLoop < 30) return 50;
    if (levelLoop < 60) return 75;
    return 100;
}

// Expects the angle without its sign. The nearer the centre, the higher the factor, and each upper
// bound belongs to its own band: 2.5 gives 5, 7.85 gives 4. Exactly 0, or more than kSwingDegrees,
// gives 1.
int GG_UI_CurrencyPanel::Multiplier(float angle) {
    if (angle > 13.3f && angle <= kSwingDegrees) return 2;
    if (angle > 7.85f && angle <= 13.3f) return 3;
    if (angle > 2.5f && angle <= 7.85f) return 4;
    if (angle > 0 && angle <= 2.5f) return 5;
    return 1;
}

std::string GG_UI_CurrencyPanel::ClaimCaption(int multiplier) {
    return core::TextTable::Numbered("claim", multiplier, "获取 " + std::to_string(multiplier) + "X");
}

void GG_UI_CurrencyPanel::GameOver(bool b) {
    if (coinPanel) coinPanel->ClosePanel();
    if (!b) {
        lost_ = true;
        return;
    }
    // A loss is final for this panel: a win raised after it shows no reward.
    if (lost_) return;
    if (multiRevenuePanel) multiRevenuePanel->SetActive(true);
    if (levelEnd) levelEnd->OpenPanel();
    int coin = gameData ? gameData->coin : 0;
    int reward = GameData::AddCoins(chestCoin, RewardBase(gameData ? gameData->levelLoop : 0));
    // The balance already shows what the plain reward leaves.
    if (coinPanel) coinPanel->SetCoin(GameData::AddCoins(coin, reward));
    if (levelEnd) levelEnd->CountIn(reward, kRewardCountSeconds);
    // The coins get the same duration as the count, so the last one lands as the number reaches
    // the reward.
    if (reward > 0) FlyCoins(HeroOnScreen(), kRewardCountSeconds);
    if (chestCoin != 0 && levelEnd) levelEnd->SetChest(chestCoin);
    if (getCoinText) getCoinText->text = std::to_string(reward);
    // The stored balance is still unchanged; only the labels have moved. The buttons pay from this
    // value.
    winCalculateCoin = reward;
}

void GG_UI_CurrencyPanel::UpdateIndicator() {
    if (!loop) return;
    // A sine of the game time swings the pointer between -kSwingDegrees and +kSwingDegrees,
    // slowing at the ends.
    rotZ = std::sin(kSwingSpeed * engine::Time::time()) * kSwingDegrees;
    if (indicator) indicator->SetLocalEulerAngles({0, 0, rotZ});
    int m = Multiplier(std::fabs(rotZ));
    // Exactly at the centre the captions keep what they showed.
    if (m == 1) return;
    if (claimText) claimText->text = ClaimCaption(m);
    if (claimCoinText)
        claimCoinText->text = std::to_string(GameData::Coins(static_cast<long long>(m) * winCalculateCoin));
}

// Blocks both buttons for kInputPauseSeconds, so one press is not taken twice. The reference is
// checked because the panel may be gone when the time is up.
void GG_UI_CurrencyPanel::PauseInput() {
    _isInputAvailable = false;
    engine::Ref<GG_UI_CurrencyPanel> self = this;
    Invoke("EnableInput", kInputPauseSeconds, [self] {
        if (self) self->EnableInput();
    });
}

void GG_UI_CurrencyPanel::EnableInput() {
    _isInputAvailable = true;
}

void GG_UI_CurrencyPanel::GETBUTTON() {
    if (!_isInputAvailable) return;
    PauseInput();
    PayPlainReward();
}

// The win state stores the coins with the level advance in one save: a crash never keeps the coins of a level
// still to be replayed.
void GG_UI_CurrencyPanel::PayPlainReward() {
    if (paid_ || !gameData) return;
    paid_ = true;
    gameData->coin = GameData::AddCoins(gameData->coin, winCalculateCoin);
    EventManager::WinGame.Raise();
}

void GG_UI_CurrencyPanel::APPLYCLAIM() {
    if (!_isInputAvailable) return;
    PauseInput();
    loop = false;
    Vessly::ADManager* ads = Vessly::ADManager::Instance();
    if (ads && ads->IsRewardedAvailable() && IsInternetAvailable()) {
        ads->ShowRewarded()->OnRewardedAdReceivedReward(
            *this, [this](std::string, services::AdReward) { ClaimSucceeded(); });
        return;
    }
    // A claim button that does nothing reads as broken: without an advert it pays what the get button pays.
    engine::Log::Write("No rewarded advert for the claim; paying the plain reward");
    PayPlainReward();
}

void GG_UI_CurrencyPanel::ClaimSucceeded() {
    if (paid_ || !gameData) return;
    paid_ = true;
    int m = Multiplier(std::fabs(rotZ));
    if (multiRevenuePanel) multiRevenuePanel->SetActive(false);
    int start = gameData->coin;
    int end = GameData::AddCoins(start, static_cast<long long>(m) * winCalculateCoin);
    gameData->coin = end;
    counting_ = true;
    StartRoutine(EndGame(start, end));
    // Stored now, with the level advance, while the advert may still be open; the next level waits for
    // the count.
    EventManager::WinGame.Raise();
}

engine::Routine GG_UI_CurrencyPanel::EndGame(int start, int end) {
    // The player is to see the multiplied reward count up, not the advert's back.
    co_await engine::Until([] { return !RewardedOnScreen(); });
    if (levelEnd) levelEnd->SetCoin(start, end, kEndCountSeconds);
    if (end > start && claimCoinText) FlyCoins(claimCoinText->center, kEndCountSeconds);
    co_await engine::Seconds(kEndWaitSeconds);
    counting_ = false;
}

bool GG_UI_CurrencyPanel::RewardedOnScreen() {
    Vessly::ADManager* ads = Vessly::ADManager::Instance();
    return ads && ads->Rewarded() == Vessly::AdState::Showing;
}

// Tells only whether the device has a network at all, not whether an advert server can be reached.
bool GG_UI_CurrencyPanel::IsInternetAvailable() {
    return engine::Application::internetReachability() !=
           engine::Application::NetworkReachability::NotReachable;
}

// A missing level-end component or panel counts as not shown.
bool GG_UI_CurrencyPanel::Shown() const {
    return levelEnd && levelEnd->panel && levelEnd->panel->activeInHierarchy();
}
