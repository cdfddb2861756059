/*
 * Writes the coin balance into its label, at once or as a running count; either way the panel's
 * earlier tweens are stopped first, so the latest call decides what the label ends on.
 */
#include "ui/GG_UI_CoinPanel.h"

#include <string>

#include "platform/engine/Tween.h"
#include "sdk/SoundManager.h"

void GG_UI_CoinPanel::SetCoin(int coin) {
    // A count still running would overwrite the balance just set.
    engine::Tween::KillAll(this);
    if (coinText) coinText->text = std::to_string(coin);
}

void GG_UI_CoinPanel::SetCoin(int startCoin, int endCoin, float duration) {
    engine::Tween::KillAll(this);
    // Only a rising balance sounds; a falling one counts silently.
    if (endCoin > startCoin) SoundManager::Play("coin");
    engine::Ref<GG_UI_CoinPanel> self = this;
    engine::Tween::Int(*this, startCoin, endCoin, duration, [self](int value) {
        if (self && self->coinText) self->coinText->text = std::to_string(value);
    });
}

void GG_UI_CoinPanel::ClosePanel() {
    if (coinPanel) coinPanel->SetActive(false);
}
