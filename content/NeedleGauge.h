// Draws the reward needle with the UI batch, which has no rotated quads: a row of discs from the pivot
// along the needle's turn. The turn is drawn wider than it is so that the bands read on a phone.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Image.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

namespace content {

class NeedleGauge : public engine::Component {
  public:
    // Screen degrees per degree of the needle's own turn.
    static constexpr float kSpread = 3.0f;

    engine::Ref<engine::Transform> needle;
    engine::Vec2 pivot{360, 960};
    float length = 190;
    std::vector<engine::Ref<engine::Image>> dots;

    void OnAfterFrame() override;

    // Where a point `radius` from the pivot lies for a needle turned `degrees` (positive to the left).
    static engine::Vec2 Along(engine::Vec2 pivot, float radius, float degrees);
};

} // namespace content
