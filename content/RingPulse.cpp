/*
 * Animates a ring of beads from one age counter and supplies the template that builds it.
 * RingTemplate creates the beads and places them at age 0; OnFrame then advances the age and calls
 * Place until the time is up, when it destroys the object that carries the component.
 */
#include "content/RingPulse.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Ease.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Material.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

namespace content {

float RingPulse::Radius(float age) {
    // The clamp keeps the radius between 0.2 and 1.3 for any age. OutQuad makes the growth fast at
    // first: halfway through, t is 0.75 and the radius already 1.025.
    float t = engine::Evaluate(engine::Ease::OutQuad, std::clamp(age / kSeconds, 0.0f, 1.0f));
    return kFromRadius + (kToRadius - kFromRadius) * t;
}

void RingPulse::OnFrame() {
    age_ += engine::Time::deltaTime();
    if (age_ >= kSeconds) {
        // Takes the whole game object with it, so a ring needs an object of its own. Returning
        // here also keeps Place from seeing an age that would make the scale negative.
        engine::Destroy(gameObject());
        return;
    }
    Place(age_);
}

void RingPulse::Place(float age) {
    float radius = Radius(age);
    float thin = 1 - age / kSeconds;
    for (size_t i = 0; i < beads.size(); ++i) {
        // A bead that is gone is skipped but still counts in the spacing, so the others keep their
        // angles. With 16 beads the step is 22.5 degrees.
        if (!beads[i]) continue;
        float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(beads.size());
        beads[i]->SetLocalPosition({std::cos(angle) * radius, std::sin(angle) * radius, 0});
        beads[i]->SetLocalScale(engine::Vec3::One() * thin);
    }
}

engine::Template RingTemplate(engine::Color color) {
    return {"Ring", [color](engine::GameObject& root) {
                auto* ring = root.AddComponent<RingPulse>();
                // One material serves all the beads of a ring.
                engine::MaterialRef material = engine::MakeMaterial("Ring", color);
                for (int i = 0; i < RingPulse::kBeads; ++i) {
                    engine::GameObject* bead = engine::CreateObject("Bead", root.transform());
                    auto* shape = bead->AddComponent<engine::MeshRenderer>();
                    shape->primitive = engine::Primitive::Sphere;
                    shape->size = engine::Vec3::One() * RingPulse::kBeadSize;
                    shape->castShadows = false;
                    shape->sharedMaterials = {material};
                    ring->beads.push_back(bead->transform());
                }
                // Without this the beads would sit piled up in the centre until the first OnFrame.
                ring->Place(0);
            }};
}

} // namespace content
