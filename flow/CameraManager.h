// Glides the camera along a row of poses, one per tower, or to a given pose; every finished glide is
// announced so the tutorial can wait for it.
#pragma once

#include <vector>

#include "core/Event.h"
#include "core/StatedBehaviour.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Ease.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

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

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

    void DeciderAndMove();
    void MoveComplete();
    void MoveManuelPos(engine::Transform* t);
    void ManuelMoveComplete();

  private:
    // Index of the next pose of the row.
    int current = 0;
    Connections events_; // ended in the disabled hook, and with the component
};
