// The coin balance label.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Text.h"

class GG_UI_CoinPanel : public engine::Component {
  public:
    engine::Ref<engine::GameObject> coinPanel;
    engine::Ref<engine::Text> coinText;

    void SetCoin(int coin);
};
