// A button clicks when the pointer goes down and comes up again over it.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Widget.h"

namespace engine {

class Button : public Widget {
  public:
    bool interactable = true;
    Color color = Color::White();

    void AddListener(std::function<void()> listener) { onClick_.push_back(std::move(listener)); }
    void RemoveAllListeners() { onClick_.clear(); }
    void Click();
    // Held down by the pointer right now.
    bool pressed() const;
    // Active, enabled and interactable: a press would reach it.
    bool CanBePressed() const { return interactable && isActiveAndEnabled(); }

  private:
    std::vector<std::function<void()>> onClick_;
};

// The buttons in the loaded scenes that a press can reach now, in scene order.
std::vector<Button*> PressableButtons();

} // namespace engine
