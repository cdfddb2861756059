#include "content/FloorLooks.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "content/Layout.h"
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

// The bevel along a slab's top edges, and how far strips on its faces stand out.
constexpr float kBevel = 0.09f;
constexpr float kProud = 0.02f;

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
    // A strip laid over the face the camera sees, standing a little proud of it.
    void OnFront(float x, float y, float width, float height, Color own, float shade) {
        Box({x, y, -d / 2 - kProud / 2}, {width, height, kProud}, own, shade);
    }
    // A band wrapped round the slab from back to front over the top: a seam, a joint or a stripe.
    void Band(float x, float width, Color own, float shade) {
        Box({x, kProud / 2, 0}, {width, h + kProud, d + 2 * kProud}, own, shade);
    }
};

// The chunky slab every look starts from: a body, a top one shade lighter, and bevels along its four top
// edges (a cube turned 45 degrees on each edge, the rest of it hidden inside the body), so the top catches
// the light apart from the sides.
void Bevelled(Slab& s, Color own, float shade = 1) {
    const float b = std::min(kBevel, 0.3f * s.h);
    s.Box({0, -b / 2, 0}, {s.w, s.h - b, s.d}, own, 0.86f * shade);
    s.Box({0, s.h / 2 - b / 2, 0}, {s.w - 2 * b, b, s.d - 2 * b}, own, 1.14f * shade);
    const float edge = b * std::sqrt(2.0f), y = s.h / 2 - b;
    for (float side : {-1.0f, 1.0f}) {
        s.Box({0, y, side * (s.d / 2 - b)}, {s.w - b, edge, edge}, own, 1.0f * shade,
              Quat::AngleAxis(45, Vec3::Right()));
        s.Box({side * (s.w / 2 - b), y, 0}, {edge, edge, s.d - b}, own, 0.95f * shade,
              Quat::AngleAxis(45, Vec3::Forward()));
    }
}

// The tower's own colour, painted, with a darker band along the foot of its face.
void Classic(Slab s) {
    Bevelled(s, s.in.color);
    s.OnFront(0, -0.32f * s.h, s.w - 0.3f, 0.2f * s.h, s.in.color, 0.68f);
}

// Boards of warm wood side by side, each a little lighter or darker, the seams between them dark.
void Wood(Slab s) {
    const Color wood{0.7f, 0.47f, 0.26f, 1};
    Bevelled(s, wood);
    const int boards = 5;
    float width = (s.w - 2 * kBevel) / boards;
    for (int i = 0; i < boards; ++i) {
        float x = -s.w / 2 + kBevel + width * (i + 0.5f);
        if (i % 2) s.OnFront(x, 0, width - 0.04f, 0.7f * s.h, wood, 0.74f + 0.12f * Vary(i, 3));
        if (i > 0) s.Band(x - width / 2, 0.035f, wood, 0.45f);
    }
}

// Two courses of bricks on the face, the upper shifted by half a brick, under a pale stone coping.
void Brick(Slab s) {
    const Color brick{0.74f, 0.28f, 0.2f, 1}, mortar{0.86f, 0.8f, 0.72f, 1};
    Bevelled(s, mortar, 0.95f);
    const float course = 0.34f * s.h, low = -s.h / 2 + course / 2 + 0.02f, high = low + course + 0.03f;
    const float length = s.w / 5;
    for (int b = 0; b < 5; ++b)
        s.OnFront(-s.w / 2 + length * (b + 0.5f), low, length - 0.05f, course, brick,
                  0.82f + 0.2f * Vary(b, 4));
    for (int b = 0; b < 4; ++b)
        s.OnFront(-s.w / 2 + length * (b + 1), high, length - 0.05f, course, brick,
                  0.85f + 0.2f * Vary(b, 5));
}

// Big grey blocks of uneven shade, dark joints between them.
void Stone(Slab s) {
    const Color stone{0.62f, 0.62f, 0.65f, 1};
    Bevelled(s, stone);
    const float cuts[] = {-0.5f, -0.22f, 0.06f, 0.3f, 0.5f};
    for (int i = 0; i < 4; ++i) {
        float left = cuts[i] * s.w, right = cuts[i + 1] * s.w;
        s.OnFront((left + right) / 2, -0.06f * s.h, right - left - 0.09f, 0.72f * s.h, stone,
                  0.78f + 0.28f * Vary(i, 6));
        if (i > 0) s.Band(left, 0.05f, stone, 0.42f);
    }
}

// White sugar with pink stripes wrapped round it.
void Candy(Slab s) {
    const Color pink{0.98f, 0.42f, 0.64f, 1}, white{0.99f, 0.95f, 0.96f, 1};
    Bevelled(s, white);
    const int stripes = 5;
    float step = (s.w - 2 * kBevel) / stripes;
    for (int i = 0; i < stripes; ++i)
        s.Band(-s.w / 2 + kBevel + step * (i + 0.5f), 0.45f * step, pink, 1.0f);
}

// A pale ice-blue slab with crystals growing from its face.
void Crystal(Slab s) {
    const Color ice{0.62f, 0.86f, 0.98f, 1}, gem{0.42f, 0.72f, 1.0f, 1};
    Bevelled(s, ice, 1.05f);
    Quat tilt = Quat::AngleAxis(45, Vec3::Up()) * Quat::AngleAxis(35, Vec3::Forward());
    for (int i = 0; i < 5; ++i) {
        float g = 0.2f + 0.08f * Vary(i, 7);
        s.Box({-0.4f * s.w + 0.2f * s.w * i, -0.08f * s.h, -s.d / 2}, {g, g, g}, gem,
              1.0f + 0.15f * Vary(i, 8), tilt);
    }
}

// Metal plates of gold, a seam between each and a row of studs along them.
void Gold(Slab s) {
    const Color gold{0.95f, 0.74f, 0.22f, 1};
    Bevelled(s, gold);
    const int plates = 4;
    float length = s.w / plates;
    Quat diamond = Quat::AngleAxis(45, Vec3::Forward());
    for (int i = 1; i < plates; ++i) {
        float x = -s.w / 2 + length * i;
        s.Band(x, 0.05f, gold, 0.5f);
        for (float dx : {-0.16f, 0.16f})
            s.Box({x + dx, -0.05f * s.h, -s.d / 2 - kProud}, {0.08f, 0.08f, 0.06f}, gold, 1.3f, diamond);
    }
}

// What the floor stands on: two posts at its back corners down to the floor below (or the ground, under
// the bottom floor) with a wall between them set back and in shade, all in the look's material, so a tower
// reads as one building and not as slabs floating in the sky. Behind the figures, so none is hidden.
void Body(Slab s, Color own) {
    const float span = kFloorHeight - s.h, y = -s.h / 2 - span / 2;
    const float post = 0.22f, back = s.d / 2 - post / 2 - 0.04f;
    for (float side : {-1.0f, 1.0f})
        s.Box({side * (s.w / 2 - post / 2 - 0.05f), y, back}, {post, span, post}, own, 0.8f);
    s.Box({0, y, back + post / 2 - 0.03f}, {s.w - 2 * post, span, 0.05f}, own, 0.68f);
}

struct LookModel {
    const char* look;
    void (*build)(Slab);
    Color body; // the posts' and wall's; none (alpha 0): the tower's own colour
};

const LookModel kLooks[] = {{"Classic", Classic, {}},
                            {"Wood", Wood, {0.62f, 0.4f, 0.22f, 1}},
                            {"Brick", Brick, {0.7f, 0.27f, 0.2f, 1}},
                            {"Stone", Stone, {0.58f, 0.58f, 0.62f, 1}},
                            {"Candy", Candy, {0.98f, 0.5f, 0.7f, 1}},
                            {"Crystal", Crystal, {0.5f, 0.78f, 0.98f, 1}},
                            {"Gold", Gold, {0.9f, 0.68f, 0.2f, 1}}};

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
        Color body = model.body;
        models.Register(FloorModel(model.look), [build, body](const ModelInput& in, Parts& parts) {
            build({in, parts, in.size.x, in.size.y, in.size.z});
            Body({in, parts, in.size.x, in.size.y, in.size.z}, body.a > 0 ? body : in.color);
        });
    }
}

} // namespace content
