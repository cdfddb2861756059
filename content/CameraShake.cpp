/*
 * Adds a fading wobble to the camera after the frame's motions and remembers it in offset_, so the
 * next OnFrame can subtract exactly what was added.
 */
#include "content/CameraShake.h"

#include <cmath>

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace content {

void CameraShake::OnFrame() {
    if (offset_.x == 0 && offset_.y == 0) return;
    transform()->SetPosition(transform()->position() - offset_);
    offset_ = {};
}

void CameraShake::OnAfterFrame() {
    if (left_ <= 0) return;
    float dt = engine::Time::deltaTime();
    left_ -= dt;
    phase_ += dt * 90;
    // Fades linearly: with 0.075 s left the reach is 0.06. The clamp makes the last offset zero.
    float reach = kReach * std::max(0.0f, left_) / kSeconds;
    offset_ = {reach * std::sin(phase_), reach * std::cos(phase_ * 1.3f), 0};
    transform()->SetPosition(transform()->position() + offset_);
}

} // namespace content
