// Shown when the level is lost: go on (confirm the loss) or, where the save allows it, retry at once.
#pragma once

#include "core/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

class GameManager;

class GG_UI_LosePanel : public engine::Component {
  public:
    engine::Ref<engine::GameObject> retryButton;
    engine::Ref<engine::GameObject> losePanel;

    void OnEnable() override;
    void OnDisable() override;

    void SetVariable(GameManager* gm);
    void OpenPanel();
    void ClosePanel();
    void OpenClosePanel(bool active);
    // The go-on button.
    void LoseGame();
    // The retry button: straight back into the level, no report and no advert.
    void RestartLevel();

  private:
    Connections events_; // ended in the disabled hook, and with the component
};
