// Where the 720 x 1280 design screen sits inside a window of any shape, and what is drawn around it. A
// portrait window (up to 3:4) is filled: the design screen is the largest that fits, centred, and the world
// and the sky reach past it to the window's edges. A wider one shows a centred 3:4 column, with a backdrop
// on either side. Used for the drawable (pixels) and for mouse positions (window units).
#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/ScreenArea.h"

namespace render {

struct Letterbox {
    // The design screen, top-left origin, in the units of the surface it was fitted to.
    float x = 0, y = 0, width = 0, height = 0;
    // What is drawn: the design screen and what of the world lies around it. A width of 0: the design
    // screen alone, black around it.
    float viewX = 0, viewY = 0, viewWidth = 0, viewHeight = 0;
};

// The widest shape a window is filled at, width over height; past it, a column of this shape.
constexpr float kWidestFill = 3.0f / 4;

Letterbox FitScreen(float surfaceWidth, float surfaceHeight);

// What the box shows, in design pixels (the design screen itself when it has no view).
engine::ScreenArea VisibleArea(const Letterbox& box);

// A point on the surface in design pixels (origin at the design screen's top left), clamped to what is
// shown, so that a drag into a column's backdrop stays at the edge.
engine::Vec2 ToScreen(const Letterbox& box, engine::Vec2 surfacePoint);

} // namespace render
