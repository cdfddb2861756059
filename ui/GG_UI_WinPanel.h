// Shown when the level is won; its button confirms the win.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

class GG_UI_WinPanel : public engine::Component {
  public:
    engine::Ref<engine::GameObject> winPanel;

    void SetActive(bool value);
    // The button: confirms the win, pays nothing.
    void WinGame();
};
