// Closes one slot of its floor until the hero has retired enough enemy floors; then its tower grows a
// floor that carries the key, and the key opens the slot.
#pragma once

#include "core/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Template.h"

namespace engine {
class Animator;
class Transform;
} // namespace engine
class Slot;

class Lock : public engine::Component {
  public:
    // The keyhole: where the flying key ends, in the lock's own space.
    engine::Ref<engine::Transform> key;
    // Shown as the lock opens (a burst of sparkles).
    engine::Ref<engine::GameObject> openFx;

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

    void SetLock(Slot* s, int lcs);
    int GetLockComplateStep() const { return lockComplateStep; }
    void AddStep();
    void Unlock();

    // Scene data of the lock template.
    void SetSceneData(engine::Animator* unlockAnimatorValue, engine::Template keyPrefabValue);
    // Read-only views for the dump and tests.
    Slot* GetSlot() const;
    int GetCurrentStep() const { return currentStep; }
    // True from the step that brought the key floor (or asked for it) until the next step.
    bool BringsKeyAtThisStep() const { return currentStep == lockComplateStep; }

  private:
    engine::Routine f_Start();
    engine::Routine f_AddStep();

    int lockComplateStep = 0;
    engine::Ref<Slot> slot;
    engine::Ref<engine::Animator> unlockAnimator;
    engine::Template keyPrefab;
    int currentStep = 0;
    Connections events_; // ended in the disabled hook, and with the component
};
