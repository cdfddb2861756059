/*
 * Moves the camera with tweens and raises CameraMoveCompleted when one ends. Two paths lead there:
 * DeciderAndMove follows the row of points and advances current once the glide is done, while
 * MoveManuelPos goes to a pose given by the caller and leaves the row's place untouched. Both are
 * reached through events connected while the component is enabled.
 */
#include "flow/CameraManager.h"

#include "core/EventManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Tween.h"

void CameraManager::OnStart() {
    cam = gameObject()->GetComponent<engine::Camera>();
    // The children are appended after any points already set, and before playOnStart, which needs
    // the row to be filled.
    if (pointParent)
        for (engine::Transform* child : pointParent->children())
            points.push_back(child);
    if (playOnStart) DeciderAndMove();
}

void CameraManager::OnEnable() {
    events_ += EventManager::CameraMoveNextPoint.Connect(this, &CameraManager::DeciderAndMove);
    events_ += EventManager::CameraMoveManuelPos.Connect(this, &CameraManager::MoveManuelPos);
}

void CameraManager::OnDisable() {
    // Dropping the connections here keeps a later enable from connecting the same handlers twice.
    events_.Clear();
}

void CameraManager::DeciderAndMove() {
    // Past the last pose the request is ignored, and no completion is raised.
    if (current >= static_cast<int>(points.size())) return;
    engine::Transform* target = points[current].get();
    // A pose taken out of the scene has nowhere to glide to.
    if (!target) return;
    engine::Transform* self = transform();
    // Dropped by the tween if this manager is destroyed during the glide.
    auto done = [this] { MoveComplete(); };
    // With both parts moving, only the position tween carries the callback; a second one on the
    // rotation would advance current twice for one glide. With both flags off, nothing starts and
    // nothing is announced.
    if (posMove && rotMove) {
        engine::Tween::Move(self, target->position(), moveTime).SetEase(moveType).OnComplete(this, done);
        engine::Tween::Rotate(self, target->eulerAngles(), moveTime, engine::RotateMode::Fast);
    } else if (posMove) {
        engine::Tween::Move(self, target->position(), moveTime).OnComplete(this, done);
    } else if (rotMove) {
        engine::Tween::Rotate(self, target->eulerAngles(), moveTime, engine::RotateMode::Fast)
            .OnComplete(this, done);
    }
}

void CameraManager::MoveComplete() {
    // Advanced before the event is raised, so a listener that asks for the next move at once gets
    // the following pose and not the same one.
    current += 1;
    EventManager::CameraMoveCompleted.Raise();
}

// The ending differs from the row's: ManuelMoveComplete raises the event without touching current,
// so the row resumes where it was.
void CameraManager::MoveManuelPos(engine::Transform* t) {
    if (!t) return;
    engine::Transform* self = transform();
    auto done = [this] { ManuelMoveComplete(); };
    if (posMove && rotMove) {
        engine::Tween::Move(self, t->position(), moveTime).OnComplete(this, done);
        engine::Tween::Rotate(self, t->eulerAngles(), moveTime, engine::RotateMode::Fast);
    } else if (posMove) {
        engine::Tween::Move(self, t->position(), moveTime).OnComplete(this, done);
    } else if (rotMove) {
        engine::Tween::Rotate(self, t->eulerAngles(), moveTime, engine::RotateMode::Fast)
            .OnComplete(this, done);
    }
}

void CameraManager::ManuelMoveComplete() {
    EventManager::CameraMoveCompleted.Raise();
}
