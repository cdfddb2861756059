// A value between two ends. Made interactable, the finger sets it: a press on the track and every move
// until the release put the value under the pointer. Progress bars leave it display-only.
#pragma once

#include <functional>

#include "platform/engine/Button.h"

namespace engine {

class Slider : public Button {
  public:
    Slider() { interactable = false; }

    float minValue = 0, maxValue = 1;
    // A round handle at the value; bars that only show a value leave it out.
    bool handle = true;
    float value() const { return value_; }
    void SetValue(float v) {
        v = v < minValue ? minValue : (v > maxValue ? maxValue : v);
        if (v == value_) return;
        value_ = v;
        if (onValueChanged) onValueChanged(v);
    }
    std::function<void(float)> onValueChanged;

    // Where on the screen the track shows `v`, and the value a point across the track stands for.
    float TrackX(float v) const;
    float ValueAt(float screenX) const;

    void PointerDown(Vec2 p) override { SetValue(ValueAt(p.x)); }
    void PointerDrag(Vec2 p) override { SetValue(ValueAt(p.x)); }

  private:
    float value_ = 0;
};

} // namespace engine
