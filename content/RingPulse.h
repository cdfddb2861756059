// A ring of beads that grows out from where it is made and thins away, facing the camera: the answer of a
// pickup taken, a lock opened, a chest opened. It removes itself after its short life.
#pragma once

#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"

namespace content {

class RingPulse : public engine::Component {
  public:
    static constexpr int kBeads = 16;
    static constexpr float kSeconds = 0.45f;
    static constexpr float kFromRadius = 0.2f;
    static constexpr float kToRadius = 1.3f;
    static constexpr float kBeadSize = 0.15f;

    std::vector<engine::Ref<engine::Transform>> beads;

    void OnFrame() override;
    void Place(float age);
    // The ring's radius `age` seconds after it showed.
    static float Radius(float age);

  private:
    float age_ = 0;
};

engine::Template RingTemplate(engine::Color color);

} // namespace content
