/*
 * Builds a burst of small meshes and animates them by hand. BurstTemplate captures a definition
 * and, when an object is made from it, adds a Burst and fills it with pieces and their starting
 * velocities. From then on OnFrame moves and scales the pieces until def.seconds have passed, and
 * destroys the object. The two lists are matched by index, so they must grow together.
 */
#include "content/Burst.h"

#include <algorithm>
#include <cmath>

#include "content/CameraShake.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

namespace content {

namespace {
constexpr float kGravity = -12;
constexpr float kDustDrag = 5;     // a second: dust slows down fast
constexpr float kDustSwell = 2.5f; // times its size at the end, before the fade takes it

// Here left runs from 1 at birth to 0 at the end. Dust at 0.5 is 1.75 times its size; at 1/3 it
// peaks at 2, and at 0.2 it is 2.2 * 0.6 = 1.32. Other pieces shrink evenly.
float PieceScale(const BurstDef& def, float left) {
    if (!def.dust) return left;
    // Swells as it slows, then thins away in the last third.
    return (1 + (kDustSwell - 1) * (1 - left)) * std::min(1.0f, 3 * left);
}
} // namespace

void Burst::OnStart() {
    if (!def.shake) return;
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    // One shake component is reused by later bursts, so a new kick restarts the shake instead of
    // stacking a second one.
    auto* shake = camera->gameObject()->GetComponent<CameraShake>();
    if (!shake) shake = camera->gameObject()->AddComponent<CameraShake>();
    shake->Kick();
}

void Burst::OnFrame() {
    float dt = engine::Time::deltaTime();
    age_ += dt;
    float left = 1 - age_ / def.seconds;
    if (left <= 0) {
        engine::Destroy(gameObject());
        return;
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
        // A piece destroyed early is skipped, and its slot stays so that the indexes still match.
        if (!pieces[i]) continue;
        // The clamp stops a long frame from turning dust back: at 5 a second, any step over 0.2 s
        // would make the factor negative.
        if (def.dust)
            velocities[i] = velocities[i] * std::max(0.0f, 1 - kDustDrag * dt);
        else
            velocities[i].y += kGravity * dt;
        pieces[i]->SetLocalPosition(pieces[i]->localPosition() + velocities[i] * dt);
        pieces[i]->SetLocalScale(engine::Vec3::One() * PieceScale(def, left));
    }
}

engine::Template BurstTemplate(const BurstDef& def) {
    // The definition is captured by value, so the template may outlive the one passed in.
    return {"Burst", [def](engine::GameObject& root) {
                auto* burst = root.AddComponent<Burst>();
                burst->def = def;
                // Chosen once per burst, so all its pieces share one material.
                engine::MaterialRef material =
                    def.material ? def.material : engine::MakeMaterial("Burst", def.color);
                for (int i = 0; i < def.pieces; ++i) {
                    // Evenly round, every other piece a little faster, all towards the camera's side.
                    float angle = 6.2831853f * (float(i) + 0.5f) / float(def.pieces);
                    float speed = def.speed * (i % 2 ? 1.0f : 0.7f);
                    engine::GameObject* piece = engine::CreateObject("Piece", root.transform());
                    auto* shape = piece->AddComponent<engine::MeshRenderer>();
                    bool round = def.dust || i % 3 == 0;
                    shape->primitive = round ? engine::Primitive::Sphere : engine::Primitive::Cube;
                    shape->size = engine::Vec3::One() * def.size;
                    shape->castShadows = false;
                    shape->sharedMaterials = {material};
                    burst->pieces.push_back(piece->transform());
                    // Dust rolls out over the ground, round the place, a little up.
                    engine::Vec3 out = def.dust ? engine::Vec3{std::cos(angle) * speed, def.lift,
                                                               std::sin(angle) * speed * 0.6f}
                                                : engine::Vec3{std::cos(angle) * speed,
                                                               std::sin(angle) * speed + def.lift, -0.8f};
                    burst->velocities.push_back(out);
                }
            }};
}

} // namespace content
