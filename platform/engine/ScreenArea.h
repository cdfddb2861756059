// What of the screen a window shows, in the pixels of the 720 x 1280 design screen (origin top left, y
// down): the design screen keeps its place in the middle, and a screen of another shape shows more of the
// world around it, above and below on a taller one, at the sides on a wider one. Everything is still
// laid out, pressed and scripted in design pixels.
#pragma once

namespace engine {

struct ScreenArea {
    float left = 0, top = 0, right = 0, bottom = 0;
    // Where a notch or a rounded corner takes the screen's edge, as far in from `top` and `bottom`.
    float safeTop = 0, safeBottom = 0;
    // The page covers the game with its card asking to turn a phone held sideways upright.
    bool askedToTurn = false;

    float width() const { return right - left; }
    float height() const { return bottom - top; }
};

} // namespace engine
