// The in-game panel that asks the player to rate the game. Only opening and closing for now.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

class RequestStoreReview : public engine::Component {
  public:
    engine::Ref<engine::GameObject> android_panel;

    void OpenClosePanel(bool active);
};
