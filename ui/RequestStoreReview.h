// The in-game panel that asks the player to rate the game. Submit and no-thanks are final ("requestReview"
// 1, never offered again); cancel stores nothing, so it is offered again at a later chosen level start.
// A level that ends with the question open closes it as cancel does: it never stands over the end panel.
#pragma once

#include "core/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

class RequestStoreReview : public engine::Component {
  public:
    static constexpr const char* kAnsweredKey = "requestReview";

    engine::Ref<engine::GameObject> android_panel;

    void OnEnable() override;
    void OnDisable() override;

    void OpenClosePanel(bool active);
    // Opens this application's store page.
    void SUBMIT();
    void CANCEL();
    void NOTHANKS();
    bool IsOpen() const;
    void GameOver(bool win);

  private:
    Connections events_; // ended in the disabled hook, and with the component
};
