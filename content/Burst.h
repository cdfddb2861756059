// A short burst of particles: small pieces fly out from where it is made, fall, shrink and are gone; the
// burst then removes itself. A shaking burst also gives the main camera a short shake; a dust burst puffs
// out low and swells instead of flying.
#pragma once

#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Material.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"

namespace content {

struct BurstDef {
    engine::Color color;
    engine::MaterialRef material; // shared, so a theme's colour reaches it; none: `color`
    int pieces = 10;
    float speed = 3.5f;   // units a second outwards
    float lift = 2.5f;    // extra upwards
    float size = 0.14f;   // of a piece
    float seconds = 0.5f; // life
    bool shake = false;
    // A puff of dust: round pieces roll out over the ground, slowing and swelling as they fade.
    bool dust = false;
};

class Burst : public engine::Component {
  public:
    BurstDef def;
    std::vector<engine::Ref<engine::Transform>> pieces;
    std::vector<engine::Vec3> velocities;

    void OnStart() override;
    void OnFrame() override;

  private:
    float age_ = 0;
};

// A burst to make with engine::Instantiate at the place it happens.
engine::Template BurstTemplate(const BurstDef& def);

} // namespace content
