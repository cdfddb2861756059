// Where the 720 x 1280 portrait screen sits inside a window of any shape: scaled to fit, centred, bars on
// the sides that do not fit. Used for the drawable (pixels) and for mouse positions (window units).
#pragma once

#include "platform/engine/Math.h"

namespace render {

struct Letterbox {
    // Top-left origin, in the units of the surface it was fitted to.
    float x = 0, y = 0, width = 0, height = 0;
};

// The largest 720:1280 rectangle centred in a surface of this size.
Letterbox FitScreen(float surfaceWidth, float surfaceHeight);

// A point on the surface in logical screen pixels (720 x 1280, origin top left), clamped to the screen
// so that a drag into a bar stays at the edge.
engine::Vec2 ToScreen(const Letterbox& box, engine::Vec2 surfacePoint);

} // namespace render
