// A pool of short-lived objects of one kind (effects): objects deactivate themselves after their lifetime
// and are handed out again instead of being made anew.
#pragma once

#include <vector>

#include "core/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
class Transform;
struct Template;
} // namespace engine

class PoolSystem : public engine::Component {
  public:
    // Free objects, in the order they came back.
    std::vector<engine::Ref<engine::GameObject>> objectPool;

    engine::GameObject* Spawn(const engine::Template& o, engine::Vec3 pos, engine::Quat rot,
                              engine::Transform* parent);
    void AddObject(engine::GameObject* g);

    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::GameObject* TakeFree();
    Connections events_; // ended in the disabled hook, and with the component
};
