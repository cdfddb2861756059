#include "ui/GG_UI_CoinPanel.h"

#include <string>

void GG_UI_CoinPanel::SetCoin(int coin) {
    if (coinText) coinText->text = std::to_string(coin);
}
