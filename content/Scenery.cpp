#include "content/Scenery.h"

#include <algorithm>
#include <string>

#include "content/Layout.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Primitive;
using engine::Vec3;

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

Color Shade(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, 1};
}

// A repeatable variation per shape, so every run of a level shows the same horizon.
float Vary(size_t i, size_t salt) {
    unsigned h = unsigned(i * 2654435761u) ^ unsigned(salt * 40503u + 17u);
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    return float(h & 0xFFFF) / 65535.0f;
}

// `far`: behind everything, so it shades nothing; it is drawn as a caster, which takes no shadows either
// (a receiver this large is handed every figure's sphere, and each of its pixels looks them all up).
void Shape(GameObject& parent, const std::string& name, Primitive primitive, Vec3 at, Vec3 size, Color color,
           bool far = false) {
    GameObject* object = engine::CreateObject(name, parent.transform());
    object->transform()->SetPosition(at);
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->primitive = primitive;
    renderer->size = size;
    renderer->castShadows = far;
    renderer->sharedMaterials = {engine::MakeMaterial(name, color)};
}

constexpr float kGroundDepth = 0.3f;
// A strip of ground under the towers: beyond it the sky's own far ground goes on to the hills. (A plane
// from under the camera to the hills took the floors' shadows over half the screen and doubled what a frame
// cost the software rasteriser.)
constexpr float kGroundNear = -2.2f, kGroundBack = 3.5f, kGroundFar = 34.0f;

} // namespace

float GroundTop() {
    return kSlabTop - kFloorHeight;
}

void AddScenery(size_t towers, const Theme& theme, size_t themeIndex) {
    GameObject* root = engine::CreateObject("Scenery");
    const float first = -kTowerSpacing, last = float(towers) * kTowerSpacing;
    const float width = last - first + 40;
    const float ground = GroundTop();
    const Color grass = Shade(theme.accent, 0.82f);
    // In pieces a tower wide: each takes the shadows of the figures over it only.
    for (float x = first - 20; x < last + 20; x += kTowerSpacing)
        Shape(*root, "Ground", Primitive::Cube,
              {x + kTowerSpacing / 2, ground - kGroundDepth / 2, (kGroundNear + kGroundBack) / 2},
              {kTowerSpacing, kGroundDepth, kGroundBack - kGroundNear}, grass);
    // Each tower on a plinth a little wider than its floors.
    const Color plinth = Mix(Shade(theme.enemyTower, 0.7f), {0.5f, 0.5f, 0.52f, 1}, 0.5f);
    for (size_t t = 0; t < towers; ++t) {
        float slab = t == 0 ? kHeroSlabWidth : kSlabWidth;
        Shape(*root, "Plinth " + std::to_string(t), Primitive::Cube,
              {float(t) * kTowerSpacing, ground + 0.14f, 0.05f}, {slab + 0.4f, 0.28f, kSlabDepth + 0.5f},
              plinth);
    }
    // The horizon: rolling hills with distant towers between them, hazed by the distance.
    const Color hill = Mix(theme.accent, theme.skyBottom, 0.2f),
                far = Mix(theme.enemyTower, theme.skyBottom, 0.62f);
    size_t count = size_t(width / 14) + 2;
    for (size_t i = 0; i < count; ++i) {
        float x = first - 20 + float(i) * 14 + 6 * Vary(i, themeIndex);
        float h = 5 + 4 * Vary(i, themeIndex + 7);
        Shape(*root, "Hill", Primitive::Sphere, {x, ground, kGroundFar + 4 + 6 * Vary(i, 3)},
              {18 + 6 * Vary(i, 5), 2 * h, 10}, Shade(hill, 0.72f + 0.2f * Vary(i, 11)), true);
        if (Vary(i, themeIndex + 13) < 0.5f) continue;
        // A distant tower: a column of floors with a roof slab, as the near ones are.
        float tall = 9 + 7 * Vary(i, 17), at = x + 7;
        Shape(*root, "Far Tower", Primitive::Cube, {at, ground + tall / 2, kGroundFar + 14}, {3, tall, 3},
              far, true);
        Shape(*root, "Far Roof", Primitive::Cube, {at, ground + tall + 0.4f, kGroundFar + 14},
              {4.2f, 0.8f, 3.8f}, Shade(far, 1.1f), true);
    }
}

} // namespace content
