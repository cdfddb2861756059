#include "content/Burst.h"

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
}

void Burst::OnStart() {
    if (!def.shake) return;
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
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
        if (!pieces[i]) continue;
        velocities[i].y += kGravity * dt;
        pieces[i]->SetLocalPosition(pieces[i]->localPosition() + velocities[i] * dt);
        pieces[i]->SetLocalScale(engine::Vec3::One() * left);
    }
}

engine::Template BurstTemplate(const BurstDef& def) {
    return {"Burst", [def](engine::GameObject& root) {
                auto* burst = root.AddComponent<Burst>();
                burst->def = def;
                engine::MaterialRef material =
                    def.material ? def.material : engine::MakeMaterial("Burst", def.color);
                for (int i = 0; i < def.pieces; ++i) {
                    // Evenly round, every other piece a little faster, all towards the camera's side.
                    float angle = 6.2831853f * (float(i) + 0.5f) / float(def.pieces);
                    float speed = def.speed * (i % 2 ? 1.0f : 0.7f);
                    engine::GameObject* piece = engine::CreateObject("Piece", root.transform());
                    auto* shape = piece->AddComponent<engine::MeshRenderer>();
                    shape->primitive = i % 3 ? engine::Primitive::Cube : engine::Primitive::Sphere;
                    shape->size = engine::Vec3::One() * def.size;
                    shape->castShadows = false;
                    shape->sharedMaterials = {material};
                    burst->pieces.push_back(piece->transform());
                    burst->velocities.push_back(
                        {std::cos(angle) * speed, std::sin(angle) * speed + def.lift, -0.8f});
                }
            }};
}

} // namespace content
