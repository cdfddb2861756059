/*
 * Turns the pointer's place along the track into a slider value, with dragging_ remembering
 * between frames whether the press began inside.
 */
#include "devtools/FingerSlider.h"

#include <algorithm>

#include "platform/engine/Input.h"

void FingerSlider::OnFrame() {
    if (!slider) return;
    engine::Vec2 p = engine::Input::pointerPosition();
    if (engine::Input::GetPointerDown()) dragging_ = slider->Contains(p);
    if (!dragging_) return;
    float left = slider->center.x - slider->size.x / 2;
    // With a left edge at 0 and a width of 200, a pointer at 50 gives t = 0.25, so a range of -10
    // to 10 yields -5. A track without width gives the minimum.
    float t = slider->size.x > 0 ? std::clamp((p.x - left) / slider->size.x, 0.0f, 1.0f) : 0;
    slider->SetValue(slider->minValue + t * (slider->maxValue - slider->minValue));
    // Cleared last, so the frame of the release still applies its position.
    if (!engine::Input::GetPointer()) dragging_ = false;
}
