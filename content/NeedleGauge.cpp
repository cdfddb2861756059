/*
 * After each frame, reads the needle's turn and lays the discs out along it.
 */
#include "content/NeedleGauge.h"

#include <cmath>

namespace content {

engine::Vec2 NeedleGauge::Along(engine::Vec2 pivot, float radius, float degrees) {
    float turn = degrees * kSpread * engine::kDeg2Rad;
    // Screen y grows downwards, so 0 degrees points up.
    return {pivot.x - radius * std::sin(turn), pivot.y - radius * std::cos(turn)};
}

void NeedleGauge::OnAfterFrame() {
    if (!needle) return;
    float z = needle->localEulerAngles().z;
    // Makes the angle signed: 350 becomes -10, a turn to the right.
    if (z > 180) z -= 360;
    for (size_t i = 0; i < dots.size(); ++i) {
        if (!dots[i]) continue;
        // Four dots sit at 0.25, 0.5, 0.75 and 1 of the length.
        float share = static_cast<float>(i + 1) / static_cast<float>(dots.size());
        dots[i]->center = Along(pivot, length * share, z);
    }
}

} // namespace content
