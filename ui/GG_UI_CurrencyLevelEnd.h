// The labels of the level-end reward screen: the reward and, when the level had a chest, the chest line.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Text.h"
#include "platform/engine/Tween.h"
#include "platform/engine/Widget.h"

class GG_UI_CurrencyLevelEnd : public engine::Component {
  public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::GameObject> coinPanel; // layout only
    engine::Ref<engine::GameObject> chestPanel;
    engine::Ref<engine::Text> coinText;
    engine::Ref<engine::Text> chestText;
    engine::Ref<engine::Widget> coinIcon; // where the reward's coins fly to

    // Counts with a leading "+" on every value.
    void SetCoin(int startCoin, int endCoin, float duration);
    // The reward counts in from 0 as the screen opens, and ends on the plain number.
    void CountIn(int coin, float duration);
    void SetChest(int endCoin);
    void OpenPanel();

  private:
    engine::TweenHandle Count(engine::Text* label, int from, int to, float duration, bool sign);
};
