// How a figure's body answers a drag and a fight, drawn only: held, it lifts and tilts towards the motion;
// let go far from every slot, it springs back to its slot from where it was let go, its number with it;
// seated, it squashes as it lands. In a fight it meets its foe half way, body to body, and shoves at each
// blow; the numbers stay where the fight puts them, so two meeting never cross. The pose goes on after the
// frame's motions and comes off before the next frame's, so nothing the game moves or decides by ever sees
// it.
#pragma once

#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

class CharacterFeel {
  public:
    static constexpr float kLift = 0.15f;        // units: the number over the head stays clear of it
    static constexpr float kMaxTilt = 18;        // degrees
    static constexpr float kTiltPerSpeed = 2.5f; // degrees per unit a second
    static constexpr float kFollow = 14;         // a second: how fast the lift and the tilt follow
    static constexpr float kSpringSeconds = 0.35f;
    static constexpr float kLandSeconds = 0.22f;
    static constexpr float kSquash = 0.15f; // of the height at the deepest
    // A fighter closes at most this far towards its foe (units), so one flying off is let go.
    static constexpr float kMaxClose = 1.2f;
    static constexpr float kJab = 0.3f; // units forward at the jab's height
    static constexpr float kJabSeconds = 0.2f;

    void Hold(bool held);
    // Let go at `from` and sent back to its slot.
    void Refused(engine::Vec3 from);
    void Landed();
    // In a fight with the figure `foe` whose body is `foeBody` (none: out of it), touching when their
    // middles are `reach` apart. A foe whose body has left it (fallen) is let go.
    void Engage(engine::Transform* foe, engine::Transform* foeBody, float reach);
    // A blow thrown at the foe.
    void Jab();
    // How far the body is drawn from its place along x: for tests and the dump's readers.
    float DrawnShiftX() const { return shift_; }

    // Before the frame's motions: the body and the label as the game left them.
    void TakeOff();
    // After them: the pose on `body` and `label`, children of the figure `anchor`.
    void PutOn(engine::Transform* body, engine::Transform* label, engine::Transform* anchor, float dt);

    // "lifted", "springing back", "landing", or "" at rest: for the dump.
    std::string Shown() const;

  private:
    // One transform's drawn pose: what it was before, and what the pose made it.
    struct Posed {
        engine::Ref<engine::Transform> target;
        engine::Vec3 cleanPosition, cleanScale, posedPosition, posedScale;
        engine::Quat cleanRotation, posedRotation;

        void Put(engine::Transform* t, engine::Vec3 offset, float tilt, engine::Vec3 scale);
        void TakeOff();
    };

    void Follow(const engine::Transform& anchor, float dt);
    void FollowFoe(const engine::Transform& anchor, float dt);
    bool AtRest() const;

    bool held_ = false;
    float lift_ = 0, tilt_ = 0;
    engine::Vec3 lastAnchor_;
    bool hasAnchor_ = false;
    bool springPending_ = false;
    engine::Vec3 springFrom_, springOffset_;
    float springAge_ = kSpringSeconds;
    float landAge_ = kLandSeconds;
    engine::Ref<engine::Transform> foe_, foeBody_;
    float reach_ = 0;
    float close_ = 0;   // units towards the foe, signed along x
    float towards_ = 0; // the way to a foe in the fight along x: 1, -1, or 0 for none
    float jabAge_ = kJabSeconds;
    float shift_ = 0;
    Posed body_, label_;
};
