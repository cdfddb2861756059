// A staged showcase around the boss and a second figure, the princess: the boss shows off at start; once
// started, a showcase camera flies through a row of poses while the boss turns, pushes and comes back and
// the princess is knocked away; then the camera returns, the princess goes and the level is lost. A won
// level makes the princess step aside and dance instead.
#pragma once

#include <vector>

#include "core/Event.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/Transform.h"

class Character;

class Creative : public engine::Component {
  public:
    static constexpr float kBossStep = 0.5f;
    static constexpr float kPrincessGone = 3.0f;

    bool creativeActive = false;
    float moveTime = 1.0f;
    engine::Ref<engine::Transform> pointParent;
    engine::Ref<engine::Camera> creativeCamera;
    engine::Ref<Character> boss;
    engine::Ref<engine::GameObject> princess;
    std::vector<engine::Ref<engine::Rigidbody>> ragdollRb;
    std::vector<engine::Ref<engine::Transform>> points;

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

    void CreativeStart();
    void DeciderAndMove();
    void RagdollActive();
    void GameOver(bool win);

    int currentPose() const { return current; }

  private:
    engine::Routine StartAnimation();
    engine::Routine AnimationControl();
    void SetBossTrigger(const char* trigger);

    int current = 0;
    // Where the showcase camera comes back to: the level's camera when the sequence began.
    engine::Ref<engine::Camera> mainCamera;
    Connections events_; // ended in the disabled hook, and with the component
};
