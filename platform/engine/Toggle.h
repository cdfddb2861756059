// A switch: a tap flips it.
#pragma once

#include <functional>

#include "platform/engine/Button.h"

namespace engine {

class Toggle : public Button {
  public:
    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) {
        // Setting the same value again does not call the listener.
        if (on == isOn_) return;
        isOn_ = on;
        // The state is stored first, so the listener reads the new one.
        if (onValueChanged) onValueChanged(on);
    }
    std::function<void(bool)> onValueChanged;

    void PointerUpOver(Vec2) override {
        // Flips before Click, so click handlers see the new state.
        SetIsOn(!isOn_);
        Click();
    }

  private:
    bool isOn_ = false;
};

} // namespace engine
