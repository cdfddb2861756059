// Base of the user-interface widgets. A screen widget has a rectangle in screen pixels (720 x 1280,
// origin top left); a world widget (a label over an object) stands at its transform's world position.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class Widget : public Component {
  public:
    Vec2 center{360, 640};
    Vec2 size{200, 60};
    bool worldSpace = false;
    // Higher draws later and takes presses first.
    int order = 0;
    // Drawn scaled about `drawPivot` (screen pixels) while it moves; presses keep to the rectangle.
    float drawScale = 1;
    Vec2 drawPivot;
    // A screen widget held to an edge (or inside an object held to one) keeps its distance to that edge of
    // a taller screen, inside its safe area; the others keep to the design screen in the middle.
    enum class Edge { kNone, kTop, kBottom };
    Edge edge = Edge::kNone;

    // Centre on the screen: the rectangle's, or the projection of the world position.
    Vec2 ScreenCenter() const;
    virtual bool Contains(Vec2 screenPoint) const;
    // How far its edge moved it on this screen (zero on the design screen's shape).
    Vec2 EdgeShift() const;
    // Laid over the whole design screen (a panel's shade or backdrop): it covers what the window shows.
    bool CoversScreen() const;
};

} // namespace engine
