/*
 * Lends the body's first material slot a private copy of its colour, whitened by Kick and faded by
 * OnAfterFrame until Restore hands the shared material back. left_ is both the timer and the sign
 * that a flash is running.
 */
#include "battle/HitFlash.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Time.h"

namespace {

engine::Color Whitened(engine::Color c, float k) {
    return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a};
}

} // namespace

void HitFlash::Kick() {
    auto* renderer = gameObject()->GetComponent<engine::MeshRenderer>();
    if (!renderer || renderer->sharedMaterials.empty() || !renderer->sharedMaterials.front()) return;
    // A second blow during a flash only resets the timer; otherwise the white copy would be taken
    // for the shared material.
    if (!flashing()) {
        shared_ = renderer->sharedMaterials.front();
        white_ = engine::MakeMaterial("Flash", shared_->color);
        renderer->sharedMaterials.front() = white_;
    }
    left_ = kSeconds;
    Paint();
}

void HitFlash::OnAfterFrame() {
    if (!flashing()) return;
    left_ -= engine::Time::deltaTime();
    if (flashing())
        Paint();
    else
        Restore();
}

void HitFlash::OnDisable() {
    if (flashing()) Restore();
}

// With 0.09 s left k is 0.4, so a channel of 0.5 shows as 0.7.
void HitFlash::Paint() {
    white_->color = Whitened(shared_->color, kWhite * left_ / kSeconds);
}

void HitFlash::Restore() {
    left_ = 0;
    auto* renderer = gameObject()->GetComponent<engine::MeshRenderer>();
    // A material that something else put there during the flash is kept.
    if (renderer && !renderer->sharedMaterials.empty() && renderer->sharedMaterials.front() == white_)
        renderer->sharedMaterials.front() = shared_;
    shared_ = nullptr;
    white_ = nullptr;
}
