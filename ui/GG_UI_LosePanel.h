// Shown when the level is lost: go on (confirm the loss) or, where the save allows it, retry at once.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

struct GameData;

class GG_UI_LosePanel : public engine::Component {
  public:
    engine::Ref<engine::GameObject> retryButton;
    engine::Ref<engine::GameObject> losePanel;

    // Handed the saved record by the user-interface root when the level is set up.
    void SetVariable(const GameData* data);
    void OpenPanel();
    void ClosePanel();
    void OpenClosePanel(bool active);
    // The go-on button.
    void LoseGame();
    // The retry button: straight back into the level, no report and no advert.
    void RestartLevel();
};
