#include "ui/GG_UI_CoinPanel.h"

#include <string>

#include "platform/engine/Tween.h"

void GG_UI_CoinPanel::SetCoin(int coin) {
    if (coinText) coinText->text = std::to_string(coin);
}

void GG_UI_CoinPanel::SetCoin(int startCoin, int endCoin, float duration) {
    SetCoin(startCoin);
    engine::Ref<GG_UI_CoinPanel> self(this);
    engine::Tween::Int(this, startCoin, endCoin, duration, [self](int coin) {
        if (self) self->SetCoin(coin);
    });
}
