/*
 * Changes object values over time. Each builder captures its start value at once and adds a
 * closure to the registry, where handles find it again by id. AdvanceTweens adds the frame's time
 * to the running tweens, applies the eased fraction, and at the end sets the exact end value and
 * runs the callbacks. A finished or killed tween is only marked dead; it is erased once no
 * callback runs, so references held further up the call stack stay good.
 */
#include "platform/engine/Tween.h"
#include "platform/engine/World.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <deque>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Systems.h"
#include "platform/engine/Transform.h"

namespace engine {
namespace {

// Applies the tween at eased fraction `k`; `end` asks for the exact end value.
using Apply = std::function<void(Object* target, float k, bool end)>;

// Completing covers the time Finish spends on the end value and the callbacks, so a kill from
// inside them can be told from an ordinary one. Dead tweens wait for Sweep.
enum class Phase { Running, Completing, Dead };

// A callback runs only while its owner is alive, checked by id.
struct OwnedCall {
    ObjectId owner;
    std::function<void()> call;

    OwnedCall() = default;
    OwnedCall(const Object& o, std::function<void()> c) : owner(o.Id()), call(std::move(c)) {}
    // Looks the owner up afresh at each test, so test it right before the call.
    explicit operator bool() const { return call && Object::Lookup(owner); }
    void operator()() const { call(); }
};

struct ActiveTween {
    uint64_t id = 0;
    ObjectId target;
    Apply apply;
    float duration = 0;
    // Counted within `elapsed`, from the moment the tween is made.
    float delay = 0;
    // Summed in double: sixty float steps of 1/60 s fall short of one second and finish a frame late.
    double elapsed = 0;
    Ease ease = kDefaultEase;
    OwnedCall onUpdate, onComplete;
    Phase phase = Phase::Running;
};

// In creation order, which is id order. A deque keeps every tween in place while callbacks add more, and
// walks them without a node per tween; dead ones are swept once no callback runs.
struct Registry {
    std::deque<ActiveTween> tweens;
    uint64_t nextId = 1;
    // A depth, not a flag: a callback may complete another tween, which nests Finish inside the
    // running update.
    int runningCallbacks = 0;
    bool anyDead = false;
};

Registry& R() {
    return World::Current().Local<Registry>();
}

// The binary search relies on ids that only grow and are appended in order. Dead tweens may still
// sit in the deque but count as not found.
ActiveTween* Find(uint64_t id) {
    auto& tweens = R().tweens;
    auto it = std::lower_bound(tweens.begin(), tweens.end(), id,
                               [](const ActiveTween& t, uint64_t wanted) { return t.id < wanted; });
    if (it == tweens.end() || it->id != id || it->phase == Phase::Dead) return nullptr;
    return &*it;
}

void MarkDead(ActiveTween& tween) {
    tween.phase = Phase::Dead;
    R().anyDead = true;
}

// Erasing shifts the remaining tweens, so it waits until no callback is running.
void Sweep() {
    Registry& registry = R();
    if (registry.runningCallbacks > 0 || !registry.anyDead) return;
    std::erase_if(registry.tweens, [](const ActiveTween& t) { return t.phase == Phase::Dead; });
    registry.anyDead = false;
}

TweenHandle Add(const Object& target, float duration, Apply apply) {
    ActiveTween tween;
    tween.target = target.Id();
    // A negative duration becomes 0, and such a tween finishes on the first update after its
    // delay.
    tween.duration = std::max(0.0f, duration);
    tween.apply = std::move(apply);
    tween.id = R().nextId++;
    R().tweens.push_back(std::move(tween));
    return TweenHandle(R().tweens.back().id);
}

Object* TargetOf(const ActiveTween& tween) {
    return Object::Lookup(tween.target);
}
bool TargetGone(const ActiveTween& tween) {
    return !TargetOf(tween);
}

// Sets the end value and runs the callbacks; a kill from inside the update callback skips completion.
void Finish(ActiveTween& tween) {
    // Set before the end value is applied, so that Kill(true) from a callback does not finish the
    // tween a second time.
    tween.phase = Phase::Completing;
    ++R().runningCallbacks;
    tween.apply(TargetOf(tween), 1, true);
    if (tween.onUpdate) tween.onUpdate();
    // The target is looked up again because the setter or the update callback may have destroyed
    // it.
    if (tween.phase == Phase::Completing && !TargetGone(tween) && tween.onComplete) tween.onComplete();
    MarkDead(tween);
    --R().runningCallbacks;
}

// Slack for rounding, so a sum of steps that falls just short of the delay or the end still counts
// as reached.
constexpr double kTimeEpsilon = 1e-6;

void Advance(ActiveTween& tween, float deltaTime, Registry& registry) {
    // A tween whose target is gone ends without setting a value or running a callback.
    if (TargetGone(tween)) {
        MarkDead(tween);
        return;
    }
    tween.elapsed += deltaTime;
    if (tween.elapsed + kTimeEpsilon < tween.delay) return;
    // Time beyond the delay is kept: 0.6 s elapsed with a delay of 0.5 gives a run of 0.1.
    float run = static_cast<float>(tween.elapsed - tween.delay);
    // A zero duration ends here too, before the division below.
    if (run + kTimeEpsilon >= tween.duration) {
        Finish(tween);
        return;
    }
    ++registry.runningCallbacks;
    tween.apply(TargetOf(tween), Evaluate(tween.ease, run / tween.duration), false);
    if (tween.onUpdate) tween.onUpdate();
    --registry.runningCallbacks;
}

float Lerp(float a, float b, float k) {
    return a + (b - a) * k;
}

// The signed difference b - a folded into (-180, 180].
float ShorterTurn(float a, float b) {
    // From 350 to 10, fmod leaves -340, which becomes a turn of +20.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

// The cast holds because the closures that use it were added with a Transform as their target.
Transform* AsTransform(Object* o) {
    return static_cast<Transform*>(o);
}

// Reads the position anew at each step and replaces one axis, so tweens of different axes can run
// on the same transform together.
TweenHandle MoveAxis(Transform* transform, int axis, float target, float duration, bool local) {
    if (!transform) return {};
    auto get = [local](Transform* t) { return local ? t->localPosition() : t->position(); };
    Vec3 start = get(transform);
    float from = axis == 0 ? start.x : axis == 1 ? start.y : start.z;
    return Add(*transform, duration, [=](Object* o, float k, bool end) {
        Transform* t = AsTransform(o);
        Vec3 p = get(t);
        float v = end ? target : Lerp(from, target, k);
        (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v;
        local ? t->SetLocalPosition(p) : t->SetPosition(p);
    });
}

TweenHandle MoveTo(Transform* transform, Vec3 target, float duration, bool local) {
    if (!transform) return {};
    // Taken when the tween is made, not when its delay ends; each step then writes all three axes.
    Vec3 from = local ? transform->localPosition() : transform->position();
    return Add(*transform, duration, [=](Object* o, float k, bool end) {
        Vec3 p = end ? target : Vec3::Lerp(from, target, k);
        local ? AsTransform(o)->SetLocalPosition(p) : AsTransform(o)->SetPosition(p);
    });
}

TweenHandle RotateTo(Transform* transform, Vec3 euler, float duration, RotateMode mode, bool local) {
    if (!transform) return {};
    auto set = [local](Transform* t, Quat q) { local ? t->SetLocalRotation(q) : t->SetRotation(q); };
    Quat goal = Quat::Euler(euler);
    if (mode == RotateMode::Shortest) {
        Quat from = local ? transform->localRotation() : transform->rotation();
        return Add(*transform, duration, [=](Object* o, float k, bool end) {
            set(AsTransform(o), end ? goal : Quat::Slerp(from, goal, k));
        });
    }
    // Each angle turns its own shorter way from the start angles, and the end sets the goal
    // itself, so no rounding from the sums remains.
    Vec3 from = local ? transform->localEulerAngles() : transform->eulerAngles();
    Vec3 turn{ShorterTurn(from.x, euler.x), ShorterTurn(from.y, euler.y), ShorterTurn(from.z, euler.z)};
    return Add(*transform, duration, [=](Object* o, float k, bool end) {
        set(AsTransform(o), end ? goal : Quat::Euler(from + turn * k));
    });
}

// In the default rounding mode 2.5 gives 2 and 3.5 gives 4. Clamping comes before the cast, which
// is undefined for a value outside int's range.
int RoundTiesToEven(double v) {
    v = std::nearbyint(v);
    return static_cast<int>(std::clamp(v, double(INT_MIN), double(INT_MAX)));
}

} // namespace

TweenHandle TweenHandle::SetEase(Ease ease) const {
    if (auto* t = Find(id_)) t->ease = ease;
    return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
    // Moves the start of a tween already waiting: 0.3 s after it was made, a delay of 0.5 leaves
    // 0.2.
    if (auto* t = Find(id_)) t->delay = std::max(0.0f, seconds);
    return *this;
}

// Replaces an earlier callback; ignored once the tween is completing or dead.
TweenHandle TweenHandle::OnUpdate(const Object& owner, std::function<void()> call) const {
    if (auto* t = Find(id_); t && t->phase == Phase::Running) t->onUpdate = {owner, std::move(call)};
    return *this;
}

TweenHandle TweenHandle::OnComplete(const Object& owner, std::function<void()> call) const {
    if (auto* t = Find(id_); t && t->phase == Phase::Running) t->onComplete = {owner, std::move(call)};
    return *this;
}

void TweenHandle::Kill(bool complete) const {
    ActiveTween* t = Find(id_);
    if (!t) return;
    if (t->phase == Phase::Completing) {
        // Killed from its own update callback: the completion callback is skipped.
        if (!complete) MarkDead(*t);
        // With `complete` there is nothing to add: the Finish further up the stack is already
        // doing it.
        return;
    }
    // Without a living target there is no end value to set, so the tween is just dropped.
    if (complete && !TargetGone(*t))
        Finish(*t);
    else
        MarkDead(*t);
    // Does nothing when the kill came from a callback; a later Sweep erases the tween.
    Sweep();
}

// Already false inside the tween's own completion callback.
bool TweenHandle::IsActive() const {
    ActiveTween* t = Find(id_);
    return t && t->phase == Phase::Running;
}

TweenHandle Tween::Move(Transform* t, Vec3 target, float d) {
    return MoveTo(t, target, d, false);
}
TweenHandle Tween::MoveX(Transform* t, float target, float d) {
    return MoveAxis(t, 0, target, d, false);
}
TweenHandle Tween::MoveY(Transform* t, float target, float d) {
    return MoveAxis(t, 1, target, d, false);
}
TweenHandle Tween::MoveZ(Transform* t, float target, float d) {
    return MoveAxis(t, 2, target, d, false);
}
TweenHandle Tween::LocalMove(Transform* t, Vec3 target, float d) {
    return MoveTo(t, target, d, true);
}
TweenHandle Tween::LocalMoveY(Transform* t, float target, float d) {
    return MoveAxis(t, 1, target, d, true);
}
TweenHandle Tween::Rotate(Transform* t, Vec3 euler, float d, RotateMode mode) {
    return RotateTo(t, euler, d, mode, false);
}

TweenHandle Tween::LocalRotate(Transform* t, Vec3 euler, float d, RotateMode mode) {
    return RotateTo(t, euler, d, mode, true);
}

TweenHandle Tween::Scale(Transform* transform, Vec3 target, float duration) {
    if (!transform) return {};
    Vec3 from = transform->localScale();
    return Add(*transform, duration, [=](Object* o, float k, bool end) {
        AsTransform(o)->SetLocalScale(end ? target : Vec3::Lerp(from, target, k));
    });
}

TweenHandle Tween::ScaleUniform(Transform* transform, float target, float duration) {
    return Scale(transform, {target, target, target}, duration);
}

TweenHandle Tween::Int(const Object& target, int from, int to, float duration,
                       std::function<void(int)> setter) {
    // The subtraction is done in double, since `to - from` could overflow an int. The setter does
    // not get the target, which only decides how long the tween lives.
    return Add(target, duration, [=, setter = std::move(setter)](Object*, float k, bool end) {
        if (setter) setter(end ? to : RoundTiesToEven(from + (double(to) - from) * k));
    });
}

TweenHandle Tween::Float(const Object& target, float from, float to, float duration,
                         std::function<void(float)> setter) {
    return Add(target, duration, [=, setter = std::move(setter)](Object*, float k, bool end) {
        if (setter) setter(end ? to : Lerp(from, to, k));
    });
}

void Tween::KillAll(const Object* target, bool complete) {
    if (!target) return;
    ObjectId id = target->Id();
    // Ids are gathered first because completion callbacks may add tweens, which would break the
    // walk over the deque. Kill looks each id up again and skips those already dead; tweens added
    // meanwhile are left running.
    std::vector<uint64_t> ids;
    for (const ActiveTween& tween : R().tweens)
        if (tween.target == id && tween.phase != Phase::Dead) ids.push_back(tween.id);
    for (uint64_t tweenId : ids)
        TweenHandle(tweenId).Kill(complete);
}

// Includes tweens still waiting for their delay, but not those completing.
int Tween::ActiveCount() {
    return static_cast<int>(std::count_if(R().tweens.begin(), R().tweens.end(),
                                          [](const ActiveTween& t) { return t.phase == Phase::Running; }));
}

namespace systems {

bool AdvanceTweens(float deltaTime) {
    Registry& registry = R();
    if (registry.tweens.empty()) return false;
    // A tween made by a callback during this update comes after `count` and waits for the next one.
    // Nothing is erased while the callbacks run, so the walk needs no list of its own.
    const size_t count = registry.tweens.size();
    // Held over the whole walk, so a kill between or inside callbacks cannot erase tweens and
    // shift the indexes.
    ++registry.runningCallbacks;
    for (size_t i = 0; i < count; ++i)
        if (ActiveTween& tween = registry.tweens[i]; tween.phase == Phase::Running)
            Advance(tween, deltaTime, registry);
    --registry.runningCallbacks;
    Sweep();
    // True also when the tweens only waited for their delay or ended in this update.
    return true;
}

} // namespace systems
} // namespace engine
