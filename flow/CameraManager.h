// Glides the camera along a row of poses, one per tower, or to a given pose; every finished glide is
// announced so the tutorial can wait for it. Once there the camera keeps to its pose if the pose moves
// (the scene moves a tower's pose as the tower grows).
#pragma once

#include <functional>
#include <vector>

#include "core/Event.h"
#include "core/StatedBehaviour.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Ease.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Tween.h"

class CameraManager : public StatedBehaviour {
  public:
    engine::Ease moveType = engine::Ease::OutQuad;
    float moveTime = 1;
    bool playOnStart = false;
    bool posMove = true;
    bool rotMove = true;
    engine::Ref<engine::Transform> pointParent;
    std::vector<engine::Ref<engine::Transform>> points;
    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::Transform> shopPoint;
    // The start's glide is a pan from where the scene put the camera (over the goal): it dwells there and
    // settles on the first pose, in the same time, and a touch on the scene ends it at once. The touch
    // still does what it touched, as the player saw it.
    bool startPan = false;

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

    void DeciderAndMove();
    void MoveComplete();
    void MoveManuelPos(engine::Transform* t);
    void ManuelMoveComplete();

    static constexpr float kFollowSeconds = 0.4f;

  private:
    // The tween of a glide to `target`; the camera then rests at `target`.
    void Glide(engine::Transform* target, bool rowEase, std::function<void()> done);
    void SkipPanAtATouch();
    void Rest(engine::Transform* target, engine::Vec3 at);
    void KeepToPose();

    // Index of the next pose of the row.
    int current = 0;
    // The start's pan while it runs: its glide and its turn.
    engine::TweenHandle pan_, panTurn_;
    // The pose of the last glide and where it stood then; none while a glide runs.
    engine::Ref<engine::Transform> resting_;
    engine::Vec3 restedAt_;
    engine::TweenHandle follow_;
    int glides_ = 0;     // running
    Connections events_; // ended in the disabled hook, and with the component
};
