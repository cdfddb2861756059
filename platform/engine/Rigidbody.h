// A body moved by the physics step: gravity, velocity, spin, and a ground plane to land on.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

enum class ForceMode {
    Force,          // mass-scaled, spread over the next step
    Acceleration,   // spread over the next step, mass ignored
    Impulse,        // mass-scaled, at once
    VelocityChange, // at once, mass ignored
};

class Rigidbody final : public Component {
  public:
    // A kinematic body is left where it is placed; forces on it are ignored.
    bool isKinematic = false;
    bool useGravity = true;
    float mass = 1;
    Vec3 velocity;
    Vec3 angularVelocity; // degrees per second about each world axis

    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);

    // Moves by one physics step. A body under another moving body rides along with it instead and hands
    // its momentum to the topmost one, the way the parts of a ragdoll hang together.
    void Step(float step);
    bool IsMoving() const { return !isKinematic && enabled(); }

  private:
    float InverseMass() const;
    Rigidbody* Carrier() const;
    void LandOnGround();

    Vec3 pendingAcceleration_;
    Vec3 pendingAngularAcceleration_;
};

} // namespace engine
