// The coin balance shown at the top of a level; the shop shows its prices' effect on it too.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Text.h"
#include "platform/engine/Widget.h"

class GG_UI_CoinPanel : public engine::Component {
  public:
    engine::Ref<engine::GameObject> coinPanel;
    engine::Ref<engine::Text> coinText;
    engine::Ref<engine::Widget> coinIcon; // where coins won fly to

    void SetCoin(int coin);
    // Counts the label from one balance to the other, every value shown on the way.
    void SetCoin(int startCoin, int endCoin, float duration);
    void ClosePanel();
};
