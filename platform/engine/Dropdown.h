#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Widget.h"

namespace engine {

class Dropdown : public Widget {
  public:
    std::vector<std::string> options;
    int value() const { return value_; }
    void SetValue(int v) {
        if (v < 0 || v >= static_cast<int>(options.size()) || v == value_) return;
        value_ = v;
        if (onValueChanged) onValueChanged(v);
    }
    std::function<void(int)> onValueChanged;

  private:
    int value_ = 0;
};

} // namespace engine
