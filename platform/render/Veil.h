// What veils over the whole screen (a panel's backdrop) make of everything drawn before them: each colour
// becomes colour * keep + add, its alpha as it was. Folded into those colours, a veil costs nothing to
// draw; blended over the screen, a software rasteriser reads and writes every pixel again.
#pragma once

#include "platform/engine/Color.h"

namespace render {

struct Veil {
    float keep = 1;
    engine::Color add{0, 0, 0, 0};

    // A veil of this colour laid over what this one already gives.
    void Then(engine::Color veil) {
        keep *= 1 - veil.a;
        add = {add.r * (1 - veil.a) + veil.r * veil.a, add.g * (1 - veil.a) + veil.g * veil.a,
               add.b * (1 - veil.a) + veil.b * veil.a, 0};
    }
    engine::Color Over(engine::Color c) const {
        return {c.r * keep + add.r, c.g * keep + add.g, c.b * keep + add.b, c.a};
    }
};

} // namespace render
