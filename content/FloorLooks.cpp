#include "content/FloorLooks.h"

#include <algorithm>
#include <functional>

#include "platform/engine/ModelRegistry.h"

namespace content {
namespace {

using engine::Color;
using engine::Mat4;
using engine::ModelInput;
using engine::Primitive;
using engine::Quat;
using engine::Vec3;
using Parts = std::vector<engine::ModelPart>;

// The look keeps its own material; the tower's colour tints it a little, and the dark shadow of a look
// the player does not own darkens it all.
Color LookColor(Color own, Color tower, float shade = 1) {
    float light = std::min(1.0f, 2.0f * std::max({tower.r, tower.g, tower.b}));
    auto channel = [&](float o, float t) {
        float lit = std::min(1.0f, (o + (t - o) * 0.2f) * shade);
        // Under the dark shadow the parts turn a dark grey that keeps their shading.
        return lit * light + 0.3f * shade * (1 - light);
    };
    return {channel(own.r, tower.r), channel(own.g, tower.g), channel(own.b, tower.b), tower.a};
}

// A small repeatable variation per part.
float Vary(int i, int salt) {
    unsigned h = unsigned(i * 73856093) ^ unsigned(salt * 19349663);
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return float(h & 0xFF) / 255.0f;
}

struct Slab {
    const ModelInput& in;
    Parts& parts;
    float w, h, d;

    void Box(Vec3 center, Vec3 dims, Color own, float shade = 1, Quat turn = Quat::Identity()) {
        parts.push_back(
            {Primitive::Cube, Mat4::Compose(center, turn, dims), LookColor(own, in.color, shade)});
    }
    void Shape(Primitive p, Vec3 center, Vec3 dims, Color own, float shade, Quat turn) {
        parts.push_back({p, Mat4::Compose(center, turn, dims), LookColor(own, in.color, shade)});
    }
};

// The plain slab in the tower's own colour: a lighter top inset over a darker bevel.
void Classic(Slab s) {
    Color own = s.in.color;
    s.Box({0, -0.1f * s.h, 0}, {s.w, 0.8f * s.h, s.d}, own, 0.85f);
    s.Box({0, 0.3f * s.h, 0}, {s.w - 0.16f, 0.4f * s.h, s.d - 0.16f}, own, 1.1f);
}

// Planks running back from the camera on two beams, so their ends show side by side, each its own brown.
void Wood(Slab s) {
    const Color wood{0.66f, 0.44f, 0.24f, 1};
    for (float z : {-0.3f * s.d, 0.3f * s.d})
        s.Box({0, -0.3f * s.h, z}, {s.w - 0.3f, 0.4f * s.h, 0.15f * s.d}, wood, 0.5f);
    const int planks = 8;
    float width = s.w / planks;
    for (int i = 0; i < planks; ++i) {
        float x = -s.w / 2 + width * (i + 0.5f);
        float top = 0.55f + 0.08f * Vary(i, 1);
        s.Box({x, 0.5f * s.h - top * s.h / 2, 0.06f * (Vary(i, 2) - 0.5f)}, {width - 0.05f, top * s.h, s.d},
              wood, 0.8f + 0.35f * Vary(i, 3));
    }
}

// Two courses of bricks, the upper shifted by half a brick, on a mortar core.
void Brick(Slab s) {
    const Color brick{0.72f, 0.26f, 0.18f, 1}, mortar{0.85f, 0.8f, 0.72f, 1};
    s.Box({0, 0, 0}, {s.w - 0.06f, s.h - 0.02f, s.d - 0.06f}, mortar, 0.9f);
    const int courses = 2, bricks = 6;
    float height = s.h / courses, length = s.w / bricks;
    for (int c = 0; c < courses; ++c) {
        float y = -s.h / 2 + height * (c + 0.5f);
        float shift = (c % 2) ? length / 2 : 0;
        for (int b = 0; b <= bricks; ++b) {
            float left = std::max(-s.w / 2, -s.w / 2 - shift + b * length);
            float right = std::min(s.w / 2, -s.w / 2 - shift + (b + 1) * length);
            if (right - left < 0.1f) continue;
            s.Box({(left + right) / 2, y, 0}, {right - left - 0.05f, height - 0.04f, s.d}, brick,
                  0.8f + 0.3f * Vary(c * 10 + b, 4));
        }
    }
}

// Big uneven blocks of grey stone, each a little higher or lower than its neighbours.
void Stone(Slab s) {
    const Color stone{0.6f, 0.6f, 0.62f, 1};
    s.Box({0, -0.2f * s.h, 0}, {s.w - 0.1f, 0.6f * s.h, s.d - 0.1f}, stone, 0.55f);
    const float cuts[] = {-0.5f, -0.27f, -0.08f, 0.16f, 0.33f, 0.5f};
    for (int i = 0; i < 5; ++i) {
        float left = cuts[i] * s.w, right = cuts[i + 1] * s.w;
        float top = 0.82f + 0.18f * Vary(i, 5);
        s.Box({(left + right) / 2, 0.5f * s.h - top * s.h / 2, 0},
              {right - left - 0.08f, top * s.h, s.d - 0.04f}, stone, 0.75f + 0.4f * Vary(i, 6));
    }
}

// Pink and white stripes between two round ends, with a sugar glaze on top.
void Candy(Slab s) {
    const Color pink{0.98f, 0.45f, 0.66f, 1}, white{0.98f, 0.95f, 0.96f, 1};
    const int stripes = 9;
    float end = s.h / 2, body = s.w - 2 * end, width = body / stripes;
    for (int i = 0; i < stripes; ++i)
        s.Box({-body / 2 + width * (i + 0.5f), 0, 0}, {width, s.h, s.d}, i % 2 ? white : pink);
    Quat acrossZ = Quat::AngleAxis(90, Vec3::Right());
    for (float side : {-1.0f, 1.0f})
        s.Shape(Primitive::Cylinder, {side * body / 2, 0, 0}, {s.h, s.d, s.h}, pink, 0.95f, acrossZ);
    s.Box({0, 0.45f * s.h, 0}, {body, 0.15f * s.h, s.d - 0.2f}, white, 1.05f);
}

// A pale ice-blue slab with crystals growing from its front and back edges.
void Crystal(Slab s) {
    const Color ice{0.6f, 0.85f, 0.98f, 1}, gem{0.45f, 0.75f, 1.0f, 1};
    s.Box({0, 0, 0}, {s.w, s.h, s.d}, ice, 0.95f);
    s.Box({0, 0.45f * s.h, 0}, {s.w - 0.2f, 0.12f * s.h, s.d - 0.2f}, ice, 1.2f);
    Quat tilt = Quat::AngleAxis(45, Vec3::Up()) * Quat::AngleAxis(35, Vec3::Forward());
    for (int i = 0; i < 5; ++i) {
        float x = -0.4f * s.w + 0.2f * s.w * i;
        float g = 0.22f + 0.1f * Vary(i, 7);
        s.Box({x, 0.1f * s.h, -s.d / 2}, {g, g, g}, gem, 1.1f, tilt);
        s.Box({x + 0.1f * s.w, 0.1f * s.h, s.d / 2}, {g, g, g}, gem, 0.9f, tilt);
    }
}

// Gold plates side by side, each held by four rivets on its face.
void Gold(Slab s) {
    const Color gold{0.95f, 0.74f, 0.22f, 1};
    s.Box({0, 0, 0}, {s.w - 0.04f, s.h - 0.04f, s.d - 0.04f}, gold, 0.55f);
    const int plates = 4;
    float length = s.w / plates;
    for (int i = 0; i < plates; ++i) {
        float x = -s.w / 2 + length * (i + 0.5f);
        s.Box({x, 0, 0}, {length - 0.06f, s.h, s.d}, gold, i % 2 ? 1.0f : 0.88f);
        for (float dx : {-0.4f, 0.4f})
            for (float dy : {-0.25f, 0.25f})
                s.Shape(Primitive::Sphere, {x + dx * length, dy * s.h, -s.d / 2}, Vec3::One() * 0.08f, gold,
                        1.25f, Quat::Identity());
    }
}

struct LookModel {
    const char* look;
    void (*build)(Slab);
};

const LookModel kLooks[] = {{"Classic", Classic}, {"Wood", Wood},       {"Brick", Brick}, {"Stone", Stone},
                            {"Candy", Candy},     {"Crystal", Crystal}, {"Gold", Gold}};

} // namespace

const std::vector<std::string>& FloorLooks() {
    static const std::vector<std::string> looks = [] {
        std::vector<std::string> names;
        for (const LookModel& model : kLooks)
            names.push_back(model.look);
        return names;
    }();
    return looks;
}

std::string FloorModel(const std::string& look) {
    return "Floor " + look;
}

void RegisterFloorModels() {
    auto& models = engine::ModelRegistry::Shared();
    for (const LookModel& model : kLooks) {
        auto build = model.build;
        models.Register(FloorModel(model.look), [build](const ModelInput& in, Parts& parts) {
            build({in, parts, in.size.x, in.size.y, in.size.z});
        });
    }
}

} // namespace content
