// The coin display and the level-end reward screen. For now only the parts the level flow reaches; the
// reward screen itself comes later.
#pragma once

#include "core/Event.h"
#include "core/GameData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "ui/GG_UI_CoinPanel.h"

class GameManager;

class GG_UI_CurrencyPanel : public engine::Component {
  public:
    engine::Ref<GG_UI_CoinPanel> coinPanel;
    GameData* gameData = nullptr;

    void OnEnable() override;
    void OnDisable() override;

    void SetVariable(GameManager* gm);
    void GameOver(bool b);

  private:
    Connections events_; // ended in the disabled hook, and with the component
};
