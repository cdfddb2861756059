/*
 * Builds a drawn-only offset, tilt and squash for a figure's body and lays it over the transform
 * the game left. The event calls only set flags or restart ages; PutOn then advances all of that
 * by dt, eases towards the targets and writes the sum through Posed. TakeOff has to run before the
 * next PutOn, because Put records whatever local transform it finds as the clean one and would
 * otherwise stack one pose on another.
 */
#include "battle/CharacterFeel.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Ease.h"

namespace {

// Exact equality is enough here: TakeOff compares a transform with values read back from that same
// transform, so any difference means someone else has written to it.
bool Same(engine::Vec3 a, engine::Vec3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool Same(engine::Quat a, engine::Quat b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// The step is capped at the whole gap, so a long frame lands on the target instead of passing it:
// at dt 0.1 the factor 1.4 becomes 1, while at 1/60 s about 23% of the gap is closed.
float Toward(float value, float target, float dt) {
    return value + (target - value) * std::min(1.0f, CharacterFeel::kFollow * dt);
}

} // namespace

void CharacterFeel::Hold(bool held) {
    held_ = held;
    // Forgetting the last position keeps the first frame of a hold from reading an old jump as
    // speed and tilting the body.
    hasAnchor_ = false;
}

void CharacterFeel::Refused(engine::Vec3 from) {
    // Only noted here; Follow turns it into an offset at the next PutOn, measured from where the
    // anchor stands by then.
    springPending_ = true;
    springFrom_ = from;
}

void CharacterFeel::Landed() {
    landAge_ = 0;
}

void CharacterFeel::Engage(engine::Transform* foe, engine::Transform* foeBody, float reach) {
    foe_ = foe;
    foeBody_ = foeBody;
    reach_ = reach;
}

void CharacterFeel::Jab() {
    jabAge_ = 0;
}

void CharacterFeel::Posed::Put(engine::Transform* t, engine::Vec3 offset, float tilt, engine::Vec3 scale) {
    target = t;
    cleanPosition = t->localPosition();
    cleanRotation = t->localRotation();
    cleanScale = t->localScale();
    t->SetLocalPosition(cleanPosition + offset);
    // Multiplied from the left, the tilt turns about the parent's forward axis, whatever way the
    // body itself faces.
    t->SetLocalRotation(engine::Quat::AngleAxis(tilt, engine::Vec3::Forward()) * cleanRotation);
    t->SetLocalScale({cleanScale.x * scale.x, cleanScale.y * scale.y, cleanScale.z * scale.z});
    posedPosition = t->localPosition();
    posedRotation = t->localRotation();
    posedScale = t->localScale();
}

void CharacterFeel::Posed::TakeOff() {
    engine::Transform* t = target.get();
    // Cleared before the checks, so a second call without a new Put changes nothing.
    target = nullptr;
    // Whoever moved it since keeps what they set.
    if (!t || !Same(t->localPosition(), posedPosition) || !Same(t->localRotation(), posedRotation) ||
        !Same(t->localScale(), posedScale))
        return;
    t->SetLocalPosition(cleanPosition);
    t->SetLocalRotation(cleanRotation);
    t->SetLocalScale(cleanScale);
}

void CharacterFeel::TakeOff() {
    body_.TakeOff();
    label_.TakeOff();
}

void CharacterFeel::Follow(const engine::Transform& anchor, float dt) {
    engine::Vec3 at = anchor.position();
    float tilt = 0;
    // Moving right at 4 units a second leans the body to -10 degrees; from 7.2 units a second on,
    // the limit of 18 holds. A dt of zero is kept out of the division.
    if (held_ && hasAnchor_ && dt > 0)
        tilt = std::clamp(-(at.x - lastAnchor_.x) / dt * kTiltPerSpeed, -kMaxTilt, kMaxTilt);
    lastAnchor_ = at;
    hasAnchor_ = true;
    lift_ = Toward(lift_, held_ ? kLift : 0, dt);
    tilt_ = Toward(tilt_, tilt, dt);
    if (springPending_) {
        springPending_ = false;
        springOffset_ = springFrom_ - at;
        // Age zero draws the body exactly where it was let go; an offset too short to see skips
        // the spring altogether.
        springAge_ = springOffset_.Length() > 1e-3f ? 0 : kSpringSeconds;
    } else if (springAge_ < kSpringSeconds) {
        springAge_ += dt;
    }
    if (landAge_ < kLandSeconds) landAge_ += dt;
}

// Half the gap to the foe on the same floor, so both fighters meet in the middle; a foe that has flown
// off or fallen is let go, and the body glides back.
void CharacterFeel::FollowFoe(const engine::Transform& anchor, float dt) {
    float target = 0;
    towards_ = 0;
    engine::Transform* foe = foe_.get();
    engine::Vec3 gap = foe ? foe->position() - anchor.position() : engine::Vec3{};
    if (foe && foeBody_ && foeBody_->parent() == foe && std::fabs(gap.y) < 0.3f) {
        towards_ = std::copysign(1.0f, gap.x);
        // With a gap of 2 and a reach of 1 each body closes 0.5. Bodies already touching, or a
        // half of kMaxClose or more, give no closing, yet towards_ stays set, so a jab still has
        // its direction.
        float half = (std::fabs(gap.x) - reach_) / 2;
        if (half > 0 && half < kMaxClose) target = towards_ * half;
    }
    close_ = Toward(close_, target, dt);
    if (jabAge_ < kJabSeconds) jabAge_ += dt;
}

bool CharacterFeel::AtRest() const {
    return lift_ < 1e-3f && std::fabs(tilt_) < 1e-2f && springAge_ >= kSpringSeconds &&
           landAge_ >= kLandSeconds && std::fabs(close_) < 1e-3f && jabAge_ >= kJabSeconds;
}

void CharacterFeel::PutOn(engine::Transform* body, engine::Transform* label, engine::Transform* anchor,
                          float dt) {
    // The pose is worked out in the anchor's local space, so a body that hangs elsewhere is left
    // alone, and the ages stand still meanwhile.
    if (!body || !anchor || body->parent() != anchor) return;
    Follow(*anchor, dt);
    FollowFoe(*anchor, dt);
    shift_ = 0;
    if (AtRest()) {
        // Toward only creeps up on zero, so the small remainders are dropped here and the body
        // rests exactly on its place.
        lift_ = tilt_ = close_ = 0;
        return;
    }
    // Springs back past the slot a little and settles.
    engine::Vec3 back;
    if (springAge_ < kSpringSeconds) {
        float left = 1 - engine::Evaluate(engine::Ease::OutBack, springAge_ / kSpringSeconds);
        // The spring is kept as a world offset; this converts it to the anchor's space, so a
        // turned or scaled figure still springs along the right line.
        back = anchor->InverseTransformPoint(anchor->position() + springOffset_ * left);
    }
    float squash = 0;
    if (landAge_ < kLandSeconds) squash = kSquash * std::sin(3.14159265f * landAge_ / kLandSeconds);
    // The jab: a shove out and back along the way to the foe.
    float jab = jabAge_ < kJabSeconds ? std::sin(3.14159265f * jabAge_ / kJabSeconds) : 0;
    shift_ = close_ + towards_ * kJab * jab;
    engine::Vec3 fight = anchor->InverseTransformPoint(anchor->position() + engine::Vec3{shift_, 0, 0});
    // At the deepest squash of 0.15 the height is 0.85 and the width 1.075.
    body_.Put(body, back + fight + engine::Vec3{0, lift_, 0}, tilt_,
              {1 + squash / 2, 1 - squash, 1 + squash / 2});
    // The label shares only the spring back; lift, tilt, squash and the fight's shift leave it
    // where it is.
    if (label && label->parent() == anchor && springAge_ < kSpringSeconds)
        label_.Put(label, back, 0, {1, 1, 1});
}

std::string CharacterFeel::Shown() const {
    if (held_ && lift_ > 0.01f) return "lifted";
    if (springAge_ < kSpringSeconds) return "springing back";
    if (landAge_ < kLandSeconds) return "landing";
    return "";
}
