/*
 * Turns forces into motion, one physics step at a time. AddForce either stores an acceleration for
 * the next Step or changes the velocity at once. Step spends what was stored, then moves the body
 * and lets it land, or, under another moving body, gives its speed to that carrier and stays put.
 * A carrier that has already stepped uses the handed momentum in its following step.
 */
#include "platform/engine/Rigidbody.h"

#include <algorithm>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"

namespace engine {
namespace {

// Share of the sliding and spinning speed kept per step while lying on the ground.
constexpr float kGroundFriction = 0.8f;
// Keeps the division finite when the mass is zero or negative.
constexpr float kMinimumMass = 1e-7f;

} // namespace

float Rigidbody::InverseMass() const {
    return 1.0f / std::max(mass, kMinimumMass);
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (isKinematic) return;
    switch (mode) {
    case ForceMode::Force:
        pendingAcceleration_ += force * InverseMass();
        break;
    case ForceMode::Acceleration:
        pendingAcceleration_ += force;
        break;
    case ForceMode::Impulse:
        velocity += force * InverseMass();
        break;
    case ForceMode::VelocityChange:
        velocity += force;
        break;
    }
}

// The walk doesn't stop at the first hit, so the topmost moving ancestor wins; kinematic or
// disabled bodies in between are passed over.
Rigidbody* Rigidbody::Carrier() const {
    Rigidbody* carrier = nullptr;
    for (Transform* t = transform()->parent(); t; t = t->parent())
        t->gameObject()->ForEachComponent<Rigidbody>([&](Rigidbody* body) {
            if (body->IsMoving()) carrier = body;
        });
    return carrier;
}

void Rigidbody::Step(float step) {
    // Emptied before the IsMoving check, so pushes gathered while disabled don't fire when the
    // body is switched on again.
    Vec3 acceleration = std::exchange(pendingAcceleration_, {});
    Vec3 angularAcceleration = std::exchange(pendingAngularAcceleration_, {});
    if (!IsMoving()) return;
    velocity += acceleration * step;
    angularVelocity += angularAcceleration * step;
    if (Rigidbody* carrier = Carrier()) {
        // Hand the momentum to the body that carries this one, so a push on any part moves the whole.
        float share = std::max(mass, kMinimumMass) * carrier->InverseMass();
        // A part of mass 2 at speed 3 under a carrier of mass 10 adds 3 * 0.2 = 0.6.
        carrier->velocity += std::exchange(velocity, {}) * share;
        carrier->angularVelocity += std::exchange(angularVelocity, {}) * share;
        return;
    }
    if (useGravity) velocity += World::Current().def().physics.gravity * step;
    Transform* t = transform();
    t->SetPosition(t->position() + velocity * step);
    float spin = angularVelocity.Length();
    if (spin > 0) t->SetRotation(Quat::AngleAxis(spin * step, angularVelocity) * t->rotation());
    LandOnGround();
}

void Rigidbody::LandOnGround() {
    Transform* t = transform();
    Vec3 p = t->position();
    const float groundY = World::Current().def().physics.groundY;
    if (p.y > groundY) return;
    p.y = groundY;
    t->SetPosition(p);
    // Upward speed survives, so a jump begun on the ground isn't cancelled.
    velocity = {velocity.x * kGroundFriction, std::max(velocity.y, 0.0f), velocity.z * kGroundFriction};
    angularVelocity = angularVelocity * kGroundFriction;
}

} // namespace engine
