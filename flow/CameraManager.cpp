#include "flow/CameraManager.h"

#include "core/EventManager.h"
#include "platform/engine/Backdrop.h"
#include "platform/engine/Button.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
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

void CameraManager::OnFrame() {
    StatedBehaviour::OnFrame();
    SkipPanAtATouch();
    KeepToPose();
}

// A touch on the scene ends the pan; a press of a button (PLAY, the shop) leaves it to end in its time, so
// whoever starts at once plays with the same clock as before.
void CameraManager::SkipPanAtATouch() {
    if (!pan_.IsActive() || !engine::Input::GetPointerDown()) return;
    engine::Vec2 at = engine::Input::pointerPosition();
    if (engine::TopmostButtonAt(at) || engine::TopmostBackdropAt(at)) return;
    panTurn_.Kill(true);
    pan_.Kill(true);
    pan_ = panTurn_ = {};
}

void CameraManager::DeciderAndMove() {
    if (current >= static_cast<int>(points.size())) return;
    engine::Transform* target = points[current].get();
    // A pose taken out of the scene has nowhere to glide to.
    if (!target) return;
    Glide(target, true, [this] { MoveComplete(); });
}

void CameraManager::MoveComplete() {
    // Advanced before the event is raised, so a listener that asks for the next move at once gets
    // the following pose and not the same one.
    current += 1;
    EventManager::CameraMoveCompleted.Raise();
}

void CameraManager::MoveManuelPos(engine::Transform* t) {
    if (!t) return;
    Glide(t, false, [this] { ManuelMoveComplete(); });
}

void CameraManager::ManuelMoveComplete() {
    EventManager::CameraMoveCompleted.Raise();
}

void CameraManager::Glide(engine::Transform* target, bool rowEase, std::function<void()> done) {
    engine::Transform* self = transform();
    engine::Vec3 at = target->position();
    engine::Ref<engine::Transform> pose = target;
    // Dropped by the tween if this manager is destroyed during the glide.
    auto arrived = [this, pose, at, done] {
        Rest(pose.get(), at);
        done();
    };
    engine::TweenHandle tween;
    // Only the glide to the first pose from the start is the pan.
    const bool pan = startPan && rowEase && current == 0 && glides_ == 0 && !resting_;
    if (posMove && rotMove) {
        tween = engine::Tween::Move(self, at, moveTime);
        if (rowEase) tween.SetEase(pan ? engine::Ease::InOutCubic : moveType);
        tween.OnComplete(*this, arrived);
        engine::TweenHandle turn =
            engine::Tween::Rotate(self, target->eulerAngles(), moveTime, engine::RotateMode::Fast);
        if (pan) panTurn_ = turn;
    } else if (posMove) {
        tween = engine::Tween::Move(self, at, moveTime).OnComplete(*this, arrived);
    } else if (rotMove) {
        tween = engine::Tween::Rotate(self, target->eulerAngles(), moveTime, engine::RotateMode::Fast)
                    .OnComplete(*this, arrived);
    } else {
        return;
    }
    // The glide takes over from a follow, and the camera rests nowhere until it arrives.
    follow_.Kill();
    resting_ = nullptr;
    ++glides_;
    if (pan) pan_ = tween;
}

void CameraManager::Rest(engine::Transform* target, engine::Vec3 at) {
    if (--glides_ > 0) return;
    resting_ = target;
    restedAt_ = at;
}

void CameraManager::KeepToPose() {
    if (!posMove || !resting_ || follow_.IsActive()) return;
    engine::Vec3 at = resting_->position();
    if (engine::Vec3::Distance(at, restedAt_) < 1e-4f) return;
    restedAt_ = at;
    follow_ = engine::Tween::Move(transform(), at, kFollowSeconds);
}
