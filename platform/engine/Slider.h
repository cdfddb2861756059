#pragma once

#include <functional>

#include "platform/engine/Widget.h"

namespace engine {

class Slider : public Widget {
  public:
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

  private:
    float value_ = 0;
};

} // namespace engine
