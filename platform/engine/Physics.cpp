/*
 * Casts rays against the listed box colliders and uses the same cast to turn a press on the screen
 * into OnPressed calls. RaycastAll filters, intersects and sorts, Raycast takes the front of its
 * result, and DispatchPress feeds Raycast a ray from the main camera. StepPhysics is separate and
 * only advances the rigid bodies.
 */
#include "platform/engine/Physics.h"

#include <algorithm>

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Systems.h"

namespace engine {

Transform* RaycastHit::transform() const {
    return collider ? collider->transform() : nullptr;
}

namespace Physics {

namespace {

bool InMask(const GameObject* object, int layerMask) {
    // LayerMask gives 0 for a layer outside 0 to 31, so such an object is not hit even with
    // kAllLayers.
    return (LayerMask(object->layer) & layerMask) != 0;
}

} // namespace

std::vector<RaycastHit> RaycastAll(Ray ray, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    // The hit point needs a unit direction: with one of length 2, a hit at distance 3 would land 6
    // away.
    Vec3 direction = ray.direction.Normalized();
    for (BoxCollider* box : ObjectsOfType<BoxCollider>()) {
        GameObject* object = box->gameObject();
        if (!box->enabled() || !object->activeInHierarchy() || !InMask(object, layerMask)) continue;
        auto entry = box->Intersect(ray);
        if (!entry || entry->distance > maxDistance) continue;
        hits.push_back({ray.origin + direction * entry->distance, entry->normal, entry->distance, box});
    }
    // Stable, so boxes at equal distance keep the order they were listed in.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::optional<RaycastHit> Raycast(Ray ray, float maxDistance, int layerMask) {
    auto hits = RaycastAll(ray, maxDistance, layerMask);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

} // namespace Physics

namespace systems {

void StepPhysics(float step) {
    for (Rigidbody* body : ObjectsOfType<Rigidbody>())
        body->Step(step);
}

void DispatchPress(Vec2 screenPoint) {
    Camera* camera = Camera::Main();
    if (!camera) return;
    auto hit = Physics::Raycast(camera->ScreenPointToRay(screenPoint));
    if (!hit || !hit->collider) return;
    // Works on a snapshot, so components that a hook adds get no call for this press.
    std::vector<Ref<Component>> receivers;
    for (const auto& component : hit->collider->gameObject()->components())
        receivers.emplace_back(component.get());
    // A hook may destroy or switch off what comes after it.
    for (const Ref<Component>& receiver : receivers)
        if (Component* c = receiver.get(); c && c->isActiveAndEnabled()) c->OnPressed();
}

} // namespace systems
} // namespace engine
