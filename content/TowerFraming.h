// The camera's row of poses, one per tower: pose i frames towers i and i + 1 at their real heights, so a
// tower that grows (upgrade floors inserted under the hero, a floor for every retired one) stays in view.
// The poses stop moving when the level ends, where the win framing takes the camera over.
#pragma once

#include <vector>

#include "core/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

class TowerManager;

namespace content {

class TowerFraming : public engine::Component {
  public:
    std::vector<engine::Ref<TowerManager>> towers;
    std::vector<engine::Ref<engine::Transform>> points; // one per tower

    // Pose i of a row of `towers` towers, tower i standing `here` floors high and the next `next`.
    static engine::Vec3 Pose(size_t i, size_t towers, size_t here, size_t next);

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

  private:
    void GameOver(bool win);
    size_t Floors(size_t column) const;
    bool over_ = false;
    Connections events_; // ended in the disabled hook, and with the component
};

} // namespace content
