// The back of a panel that holds the game while it is shown. A press over it that no button of its order
// or above takes reaches nothing beneath: no lower button, no collider, so no drag either. The back key
// (Esc, and the browser's back) belongs to the topmost backdrop before the application. It draws nothing;
// the panel's own images show what it covers.
#pragma once

#include <functional>

#include "platform/engine/Widget.h"

namespace engine {

// The key the platform delivers for "back": Esc on a desktop; the browser's back arrives as it too.
inline constexpr const char* kBackKey = "Escape";

class Backdrop : public Widget {
  public:
    // What the back key does while this is the topmost backdrop shown: close the panel, or nothing when
    // the panel may not be left yet. Without one the panel is the game's own screen and the key goes on
    // to the application, which quits.
    std::function<void()> onBack;

    // The whole screen of the current world.
    void CoverScreen();
    // A press at the point cannot reach what is drawn at `order`.
    bool Hides(Vec2 screenPoint, int order) const;
};

// The shown backdrop highest over the point (the later one on a tie), or none.
Backdrop* TopmostBackdropAt(Vec2 screenPoint);
// The shown backdrop highest of all, or none.
Backdrop* TopmostBackdrop();

} // namespace engine
