// Lets the finger drag a slider: a press inside its rectangle takes it, and until the release the value
// follows the pointer across the track.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Slider.h"

class FingerSlider : public engine::Component {
  public:
    engine::Ref<engine::Slider> slider;

    void OnFrame() override;

  private:
    bool dragging_ = false;
};
