// The in-game panel that asks the player to rate the game. Submit and no-thanks are final ("requestReview"
// 1, never offered again); cancel stores nothing, so it is offered again at a later chosen level start.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

class RequestStoreReview : public engine::Component {
  public:
    static constexpr const char* kAnsweredKey = "requestReview";

    engine::Ref<engine::GameObject> android_panel;

    void OpenClosePanel(bool active);
    // Opens this application's store page.
    void SUBMIT();
    void CANCEL();
    void NOTHANKS();
    bool IsOpen() const;
};
