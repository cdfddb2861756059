#include "flow/CameraManager.h"

#include "core/EventManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Tween.h"

void CameraManager::OnStart() {
    cam = gameObject()->GetComponent<engine::Camera>();
    if (pointParent)
        for (engine::Transform* child : pointParent->children())
            points.push_back(child);
    if (playOnStart) DeciderAndMove();
}

void CameraManager::OnEnable() {
    EventManager::CameraMoveNextPoint.Add(this, &CameraManager::DeciderAndMove);
    EventManager::CameraMoveManuelPos.Add(this, &CameraManager::MoveManuelPos);
}

void CameraManager::OnDisable() {
    EventManager::CameraMoveNextPoint.Remove(this, &CameraManager::DeciderAndMove);
    EventManager::CameraMoveManuelPos.Remove(this, &CameraManager::MoveManuelPos);
}

void CameraManager::DeciderAndMove() {
    if (current >= static_cast<int>(points.size())) return;
    engine::Transform* target = points[current].get();
    // A pose taken out of the scene has nowhere to glide to.
    if (!target) return;
    engine::Transform* self = transform();
    auto done = [this] { MoveComplete(); };
    if (posMove && rotMove) {
        engine::Tween::Move(self, target->position(), moveTime).SetEase(moveType).OnComplete(done);
        engine::Tween::Rotate(self, target->eulerAngles(), moveTime, engine::RotateMode::Fast);
    } else if (posMove) {
        engine::Tween::Move(self, target->position(), moveTime).OnComplete(done);
    } else if (rotMove) {
        engine::Tween::Rotate(self, target->eulerAngles(), moveTime, engine::RotateMode::Fast)
            .OnComplete(done);
    }
}

void CameraManager::MoveComplete() {
    current += 1;
    EventManager::CameraMoveCompleted.Raise();
}

void CameraManager::MoveManuelPos(engine::Transform* t) {
    if (!t) return;
    engine::Transform* self = transform();
    auto done = [this] { ManuelMoveComplete(); };
    if (posMove && rotMove) {
        engine::Tween::Move(self, t->position(), moveTime).OnComplete(done);
        engine::Tween::Rotate(self, t->eulerAngles(), moveTime, engine::RotateMode::Fast);
    } else if (posMove) {
        engine::Tween::Move(self, t->position(), moveTime).OnComplete(done);
    } else if (rotMove) {
        engine::Tween::Rotate(self, t->eulerAngles(), moveTime, engine::RotateMode::Fast).OnComplete(done);
    }
}

void CameraManager::ManuelMoveComplete() {
    EventManager::CameraMoveCompleted.Raise();
}
