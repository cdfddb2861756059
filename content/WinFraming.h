// When a level is won, the camera slides so the hero's number stands in the clear band between the
// reward line and the gauge of the win panel, never under the panel's captions.
#pragma once

#include "core/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace content {

class WinFraming : public engine::Component {
  public:
    static constexpr float kLabelRow = 585; // screen row of the hero's number
    engine::Ref<engine::GameObject> winPanel;

    void OnEnable() override;
    void OnDisable() override;

  private:
    void GameOver(bool win);
    engine::Routine f_Frame();
    Connections events_; // ended in the disabled hook, and with the component
};

} // namespace content
