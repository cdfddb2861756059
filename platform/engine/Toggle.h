#pragma once

#include <functional>

#include "platform/engine/Widget.h"

namespace engine {

class Toggle : public Widget {
  public:
    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) {
        if (on == isOn_) return;
        isOn_ = on;
        if (onValueChanged) onValueChanged(on);
    }
    std::function<void(bool)> onValueChanged;

  private:
    bool isOn_ = false;
};

} // namespace engine
