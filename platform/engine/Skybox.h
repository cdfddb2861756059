// The sky behind a camera.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Material.h"

namespace engine {

class Skybox : public Component {
  public:
    MaterialRef material;
};

} // namespace engine
