// A key resting on a slot; when the hero is seated there it flies into its lock and opens it.
#pragma once

#include "core/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class Animator;
class Transform;
} // namespace engine
class Lock;
class Slot;

class LockKey : public engine::Component {
  public:
    static constexpr float kFlightSeconds = 0.4f;

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

    void SetSlot(Slot* value);
    void SetLock(Lock* value);
    void KeyActive(Slot* s);

    // Scene data of the key template.
    void SetSceneData(engine::Animator* animatorValue, engine::Transform* keyMeshValue);
    // Read-only views for the dump and tests.
    Slot* GetSlot() const;
    Lock* GetLock() const;

  private:
    void ArriveAtLock();

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Transform> keyMesh;
    engine::Ref<Lock> _lock;
    engine::Ref<Slot> slot;
    Connections events_; // ended in the disabled hook, and with the component
};
