#include "ui/GG_UI_CurrencyLevelEnd.h"

#include <string>

#include "platform/engine/Tween.h"
#include "sdk/SoundManager.h"

void GG_UI_CurrencyLevelEnd::SetCoin(int startCoin, int endCoin, float duration) {
    engine::Tween::KillAll(coinText.get());
    Count(coinText.get(), startCoin, endCoin, duration, true);
}

// With InQuad the label shows about a quarter of the reward at half time: 50 of 200.
void GG_UI_CurrencyLevelEnd::CountIn(int coin, float duration) {
    engine::Tween::KillAll(coinText.get());
    // Slow at first, as the coins flying in land over the count's second half.
    Count(coinText.get(), 0, coin, duration, false).SetEase(engine::Ease::InQuad);
}

void GG_UI_CurrencyLevelEnd::SetChest(int endCoin) {
    if (chestPanel) chestPanel->SetActive(true);
    if (chestText) chestText->text = "+" + std::to_string(endCoin);
}

void GG_UI_CurrencyLevelEnd::OpenPanel() {
    if (panel) panel->SetActive(true);
}

engine::TweenHandle GG_UI_CurrencyLevelEnd::Count(engine::Text* label, int from, int to, float duration,
                                                  bool sign) {
    if (!label) return {};
    if (to > from) SoundManager::Play("coin");
    // The tween is the label's own: it dies with the label, and one label's count never stops the other's.
    engine::Ref<engine::Text> text = label;
    return engine::Tween::Int(*label, from, to, duration, [text, sign](int value) {
        if (text) text->text = (sign ? "+" : "") + std::to_string(value);
    });
}
