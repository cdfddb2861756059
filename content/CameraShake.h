// A short shake of the camera it sits on. The offset is taken off before the frame's motions run and
// put back after them, so a glide of the camera is never pushed off its path.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace content {

class CameraShake : public engine::Component {
  public:
    static constexpr float kSeconds = 0.15f;
    static constexpr float kReach = 0.12f; // units at the start of a shake

    void Kick() { left_ = kSeconds; }
    bool shaking() const { return left_ > 0; }

    void OnFrame() override;
    void OnAfterFrame() override;

  private:
    float left_ = 0;
    float phase_ = 0;
    engine::Vec3 offset_;
};

} // namespace content
