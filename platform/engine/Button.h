// A button clicks when the pointer goes down and comes up again over it. The switch, the slider and the
// drop-down list are buttons that answer the finger in their own way.
#pragma once

#include <functional>
#include <optional>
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

    // The finger's path while this button holds it: down over it, every move until the release, and the
    // release over it. A plain button only clicks on the release.
    virtual void PointerDown(Vec2) {}
    virtual void PointerDrag(Vec2) {}
    virtual void PointerUpOver(Vec2) { Click(); }
    // Another press anywhere else while this one waits for a choice (an open list closes).
    virtual void PressedElsewhere() {}

  private:
    std::vector<std::function<void()>> onClick_;
};

// The buttons in the loaded scenes that a press can reach now, in scene order.
std::vector<Button*> PressableButtons();
// The one a press at `screenPoint` would reach: the highest order, the later one on a tie; none when a
// panel's backdrop above it takes the press.
Button* TopmostButtonAt(Vec2 screenPoint);
// Where on the screen a tap reaches the button now (its centre when it can), or none: it is switched off,
// or buttons and backdrops above it cover all of it.
std::optional<Vec2> ReachablePoint(const Button& button);
// The buttons a tap can reach now, in scene order.
std::vector<Button*> ReachableButtons();

} // namespace engine
