// Tweens: a value moves from where it is now to a target over a duration, eased, once per frame.
//
//   Tween::Move(transform, {0, 2, 0}, 0.5f).SetEase(Ease::Linear).OnComplete(*this, [this] { ... });
//
// Start values are read when the tween is made, not when it first advances, so a delay does not change
// where it starts from. Every tween alive when the tween phase begins advances by that frame's scaled time;
// at the end the target value is set exactly, then the update and completion callbacks run. A tween whose
// target object has been destroyed ends quietly, without callbacks. Each callback names its owner and is
// dropped once that owner is destroyed, so it may use the owner freely. Callbacks may make and kill tweens.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/engine/Ease.h"
#include "platform/engine/Math.h"

namespace engine {

class Object;
class Transform;

// Fast turns each Euler angle the shorter way round on its own; Shortest takes the shortest arc between
// the two orientations.
enum class RotateMode { Fast, Shortest };

// Names one tween by id; stays harmless after the tween has ended.
class TweenHandle {
  public:
    TweenHandle() = default;
    explicit TweenHandle(uint64_t id) : id_(id) {}

    TweenHandle SetEase(Ease ease) const;
    // Seconds of game time before the tween starts to move.
    TweenHandle SetDelay(float seconds) const;
    // `owner` (a component or object) must still be alive for the call to run. There is no form without
    // one: a call that outlives what it reaches is how a tween used a dead object.
    TweenHandle OnUpdate(const Object& owner, std::function<void()> call) const;
    TweenHandle OnComplete(const Object& owner, std::function<void()> call) const;
    // With `complete` the end value is set and the callbacks run, as if the tween had run out.
    void Kill(bool complete = false) const;
    bool IsActive() const;
    uint64_t id() const { return id_; }

  private:
    uint64_t id_ = 0;
};

class Tween {
  public:
    Tween() = delete;

    // World position, or one world coordinate (the other two are left as they are at each update).
    static TweenHandle Move(Transform* transform, Vec3 target, float duration);
    static TweenHandle MoveX(Transform* transform, float target, float duration);
    static TweenHandle MoveY(Transform* transform, float target, float duration);
    static TweenHandle MoveZ(Transform* transform, float target, float duration);
    static TweenHandle LocalMove(Transform* transform, Vec3 target, float duration);
    static TweenHandle LocalMoveY(Transform* transform, float target, float duration);

    // To Euler angles in degrees.
    static TweenHandle Rotate(Transform* transform, Vec3 eulerDegrees, float duration,
                              RotateMode mode = RotateMode::Fast);
    static TweenHandle LocalRotate(Transform* transform, Vec3 eulerDegrees, float duration,
                                   RotateMode mode = RotateMode::Fast);

    // Local scale.
    static TweenHandle Scale(Transform* transform, Vec3 target, float duration);
    static TweenHandle ScaleUniform(Transform* transform, float target, float duration);

    // Plain values handed to `setter`. The tween belongs to `target` and dies with it, setter and all.
    // Integers round to nearest, ties to even.
    static TweenHandle Int(const Object& target, int from, int to, float duration,
                           std::function<void(int)> setter);
    static TweenHandle Float(const Object& target, float from, float to, float duration,
                             std::function<void(float)> setter);

    // Every tween of this target: the transform or object it was made with.
    static void KillAll(const Object* target, bool complete = false);
    static int ActiveCount();
};

} // namespace engine
