/*
 * Turns a model's size, colour, seed, time and animator into a list of cubes, spheres and
 * cylinders, each with its own matrix and colour. RegisterModels gives the registry one callback
 * per model name, and each callback passes its input to a builder that appends to the list. The
 * builders keep no state between calls, so movement comes wholly from the input. Figures and the
 * lock follow their animator, the key, pickup, glow and confetti follow the time, and the chest
 * stays still. Lengths are shares of the given size, apart from a few thin details with a fixed
 * thickness.
 */
#include "content/Models.h"

#include <algorithm>
#include <cmath>

#include "content/FloorLooks.h"
#include "content/Motion.h"
#include "platform/engine/Animator.h"
#include "platform/engine/ModelRegistry.h"

namespace content {
namespace {

using engine::Color;
using engine::Mat4;
using engine::ModelInput;
using engine::ModelPart;
using engine::Primitive;
using engine::Quat;
using engine::Vec3;
using Parts = std::vector<ModelPart>;

// Alpha is left alone, so a darkened part fades together with the rest of its model.
Color Shade(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// The result keeps the alpha of `a`; that of `b` is ignored, which lets callers mix towards opaque
// white without making a part opaque.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a};
}

// `dims` applies along the primitive's own axes before the rotation. A cylinder turned 90 degrees
// about the right axis therefore has its thickness in y and its visible height in z.
Mat4 Block(Vec3 center, Vec3 dims, Quat rotation = Quat::Identity()) {
    return Mat4::Compose(center, rotation, dims);
}

// Hashes the seed to a value from 0 to 1, both ends included. The same seed and salt give the same
// value on every call, so a piece keeps its look between frames; a different salt is used for each
// trait.
float Fraction(uint32_t seed, uint32_t salt) {
    uint32_t h = (seed + salt * 0x9E3779B9u) * 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return float(h & 0xFFFF) / 65535.0f;
}

enum class Figure { Enemy, Hero, Boss };

// Rounded parts: a bean of a body on two stubby legs, a big round head with two dark eyes, limbs that
// hang from the shoulders. The hero wears a tuft of hair, the boss horns and a crown.
void AddFigure(Parts& parts, Vec3 size, Color color, const Pose& pose, Figure kind) {
    // The origin lies between the feet. The matrix works from right to left: squash first, then
    // sway, lean, spin and lift, so squashing keeps the feet at height 0 and the tilts pivot
    // there.
    const float w = size.x, h = size.y, d = size.z;
    Mat4 body =
        Mat4::Translation({0, pose.lift * h, 0}) * Mat4::Rotation(Quat::AngleAxis(pose.spin, Vec3::Up())) *
        Mat4::Rotation(Quat::AngleAxis(pose.lean, Vec3::Right())) *
        Mat4::Rotation(Quat::AngleAxis(pose.sway, Vec3::Forward())) * Mat4::Scaling({1, pose.squash, 1});
    auto add = [&](Primitive p, Mat4 local, Color c) { parts.push_back({p, body * local, c, false}); };
    const Color dark{0.12f, 0.1f, 0.14f, color.a};
    // A soft contact shadow on the floor grounds the figure; it stays down when the figure jumps.
    parts.push_back({Primitive::Cylinder,
                     Block({0, 0.012f, 0}, {1.15f * w, 0.02f, 1.0f * d}),
                     {0.05f, 0.04f, 0.1f, 0.3f * color.a},
                     true});

    // The legs span 0 to 0.2 of the height and the body starts at 0.13, so the overlap hides the
    // joint.
    for (float side : {-1.0f, 1.0f})
        add(Primitive::Cylinder, Block({side * 0.2f * w, 0.1f * h, 0}, {0.3f * w, 0.2f * h, 0.32f * d}),
            Shade(color, 0.6f));
    add(Primitive::Sphere, Block({0, 0.38f * h, 0}, {0.92f * w, 0.5f * h, 0.82f * d}), color);

    // The smaller limit wins, so a wide figure's head takes no more than half its height. With w =
    // 1 and h = 2 the head is 0.82 across and centred at 1.59.
    float head = std::min(0.82f * w, 0.5f * h);
    float headY = h - head / 2;
    // The hero's face has a fixed skin tone whatever the figure's colour; the others get a paler
    // version of their own.
    Color face = kind == Figure::Hero ? Color{1.0f, 0.86f, 0.72f, color.a} : Mix(color, {1, 1, 1, 1}, 0.22f);
    add(Primitive::Sphere, Block({0, headY, 0}, {head, head * 0.95f, head}), face);
    // Lays the cylinder's axis along z, so each eye is a flat disc on the +z side, which is the
    // figure's front.
    Quat facing = Quat::AngleAxis(90, Vec3::Right());
    for (float side : {-1.0f, 1.0f})
        add(Primitive::Cylinder,
            Block({side * 0.19f * head, headY + 0.04f * head, 0.47f * head},
                  {0.15f * head, 0.05f, 0.2f * head}, facing),
            dark);

    // Arms hang from the shoulders; raising turns them outwards and up, a swing brings them forward.
    const float armLength = 0.34f * h;
    for (float side : {-1.0f, 1.0f}) {
        // With `armsUp` at 0.5 and `armsApart` at 1, one arm gets 1 and the other 0; the clamp
        // stops a sum beyond that range from turning an arm too far.
        float up = std::clamp(pose.armsUp + 0.5f * side * pose.armsApart, 0.0f, 1.0f);
        // The block is first moved down by half its length, which puts its top at the origin and
        // makes both turns pivot at the shoulder. The outward angle runs from 20 degrees hanging
        // to 160 raised.
        Mat4 arm = Mat4::Translation({side * 0.44f * w, 0.52f * h, 0}) *
                   Mat4::Rotation(Quat::AngleAxis(side * (20 + 140 * up), Vec3::Forward())) *
                   Mat4::Rotation(Quat::AngleAxis(-pose.armsSwing, Vec3::Right())) *
                   Block({0, -armLength / 2, 0}, {0.24f * w, armLength, 0.24f * d});
        add(Primitive::Sphere, arm, Shade(color, 0.85f));
    }

    if (kind == Figure::Hero)
        add(Primitive::Sphere,
            Block({0.1f * head, h - 0.02f * head, 0.1f * head}, {0.45f * head, 0.3f * head, 0.5f * head}),
            {0.35f, 0.2f, 0.1f, color.a});
    // Horns, crown and spikes rise above `size.y`, the spikes by about a quarter of a head, so a
    // boss stands taller than its nominal size.
    if (kind == Figure::Boss) {
        const Color gold{1.0f, 0.78f, 0.2f, color.a}, bone{0.95f, 0.92f, 0.82f, color.a};
        for (float side : {-1.0f, 1.0f})
            add(Primitive::Sphere,
                Block({side * 0.42f * head, headY + 0.38f * head, 0},
                      {0.16f * head, 0.5f * head, 0.16f * head},
                      Quat::AngleAxis(-side * 30, Vec3::Forward())),
                bone);
        add(Primitive::Cylinder, Block({0, h + 0.02f * head, 0}, {0.6f * head, 0.22f * head, 0.6f * head}),
            gold);
        for (float x : {-0.2f, 0.0f, 0.2f})
            add(Primitive::Cube,
                Block({x * head, h + 0.16f * head, 0.22f * head}, Vec3::One() * (0.13f * head),
                      Quat::AngleAxis(45, Vec3::Forward())),
                gold);
    }
}

// The key is centred on its origin and needs h greater than w, because the shaft gets the height
// left below the round bow. It turns once in four seconds and bobs by 5% of its height.
void AddKey(Parts& parts, Vec3 size, Color color, float time) {
    const float w = size.x, h = size.y, d = size.z;
    Mat4 turn = Mat4::Translation({0, 0.05f * h * std::sin(3 * time), 0}) *
                Mat4::Rotation(Quat::AngleAxis(90 * time, Vec3::Up()));
    Quat facing = Quat::AngleAxis(90, Vec3::Right());
    parts.push_back({Primitive::Cylinder, turn * Block({0, h / 2 - w / 2, 0}, {w, d, w}, facing), color});
    // No hole is cut: a darker disc, 1.2 times as thick as the bow, shows on both faces and reads
    // as one.
    parts.push_back({Primitive::Cylinder,
                     turn * Block({0, h / 2 - w / 2, 0}, {0.45f * w, d * 1.2f, 0.45f * w}, facing),
                     Shade(color, 0.4f)});
    // With w = 1 and h = 2 the shaft runs from -1 to 0 and the bow from 0 to 1, so they just meet.
    parts.push_back({Primitive::Cube, turn * Block({0, -w / 2, 0}, {0.3f * w, h - w, d}), color});
    for (float y : {-h / 2 + 0.06f * h, -h / 2 + 0.24f * h})
        parts.push_back({Primitive::Cube, turn * Block({0.32f * w, y, 0}, {0.35f * w, 0.1f * h, d}), color});
}

// An enabled animator runs the opening: the shackle lifts.
void AddLock(Parts& parts, const ModelInput& in) {
    const Vec3 size = in.size;
    const Color color = in.color;
    const float w = size.x, h = size.y, d = size.z;
    // A missing or disabled animator leaves the lock closed.
    bool opening = in.animator && in.animator->enabled();
    // Opening takes 0.4 seconds and the clamp then holds it open. At 0.1 seconds `open` is 0.25, a
    // lift of 0.0625 h.
    float open = opening ? std::clamp(in.animator->stateTime / 0.4f, 0.0f, 1.0f) : 0;
    float bodyY = -h / 2 + 0.31f * h;
    parts.push_back({Primitive::Cube, Block({0, bodyY, 0}, {w, 0.62f * h, d}), color});
    Color steel = Shade(color, 0.75f);
    // Closed, the shackle's legs reach 0.12 h into the body; the full lift of 0.25 h pulls them
    // clear by 0.13 h.
    float lift = 0.25f * h * open;
    for (float side : {-1.0f, 1.0f})
        parts.push_back(
            {Primitive::Cube,
             Block({side * 0.3f * w, bodyY + 0.4f * h + lift, 0}, {0.14f * w, 0.42f * h, 0.5f * d}), steel});
    parts.push_back(
        {Primitive::Cube, Block({0, h / 2 - 0.06f * h + lift, 0}, {0.74f * w, 0.12f * h, 0.5f * d}), steel});
    // The keyhole is on the side the camera sees.
    Color hole{0.08f, 0.08f, 0.1f, color.a};
    // Centred on the front face, so half of the 0.04 thickness stands out and the disc does not
    // share a plane with the body.
    parts.push_back({Primitive::Cylinder,
                     Block({0, bodyY + 0.06f * h, -d / 2}, {0.2f * w, 0.04f, 0.2f * w},
                           Quat::AngleAxis(90, Vec3::Right())),
                     hole});
    parts.push_back(
        {Primitive::Cube, Block({0, bodyY - 0.06f * h, -d / 2}, {0.07f * w, 0.16f * h, 0.04f}), hole});
}

void AddChest(Parts& parts, Vec3 size, Color color) {
    const float w = size.x, h = size.y, d = size.z;
    const Color gold{0.95f, 0.75f, 0.2f, color.a};
    parts.push_back({Primitive::Cube, Block({0, 0, 0}, size), color});
    // The bands are 2% larger than the chest in height and depth, which keeps their faces from
    // coinciding with its own.
    for (float side : {-1.0f, 1.0f})
        parts.push_back(
            {Primitive::Cube, Block({side * 0.3f * w, 0, 0}, {0.1f * w, h * 1.02f, d * 1.02f}), gold});
    parts.push_back({Primitive::Cube, Block({0, 0.3f * h, -d / 2}, {0.18f * w, 0.3f * h, 0.06f}), gold});
}

// The two fixed tilts stand a cube on its corner; the turn about the vertical comes after them, so
// the gem spins around that upright diagonal.
void AddPickup(Parts& parts, Vec3 size, Color color, float time) {
    // A gem balanced on a corner, turning and bobbing.
    Mat4 gem = Mat4::Translation({0, 0.08f * size.y * std::sin(3 * time), 0}) *
               Mat4::Rotation(Quat::AngleAxis(120 * time, Vec3::Up())) *
               Mat4::Rotation(Quat::AngleAxis(45, Vec3::Right()) * Quat::AngleAxis(35.26f, Vec3::Forward()));
    parts.push_back({Primitive::Cube, gem * Mat4::Scaling(size * 0.62f), color});
    parts.push_back({Primitive::Cube, gem * Mat4::Scaling(size * 0.4f), Mix(color, {1, 1, 1, 1}, 0.5f)});
}

// A translucent pulsing shell with sparkles circling it.
void AddGlow(Parts& parts, const ModelInput& in) {
    const Vec3 size = in.size;
    const Color color = in.color;
    // A phase from the seed keeps neighbouring glows from pulsing in step. It is in radians, hence
    // the factor 57.3 where it joins an angle in degrees.
    float phase = Fraction(in.seed, 1) * 6.28f;
    float pulse = 1 + 0.08f * std::sin(5 * in.time + phase);
    Color shell = Mix(color, {1, 1, 1, 1}, 0.3f);
    shell.a = 0.28f * color.a;
    parts.push_back({Primitive::Sphere, Mat4::Scaling(size * pulse), shell, true});
    // Specks circling the glow: the sparkle.
    Color speck = Mix(color, {1, 1, 1, 1}, 0.7f);
    speck.a = 0.9f * color.a;
    for (int i = 0; i < 4; ++i) {
        // The specks sit 90 degrees apart and circle together, while adding `i` to the sine makes
        // each rise and fall at its own moment.
        float angle = 90.0f * i + 80 * in.time + phase * 57.3f;
        float y = 0.35f * size.y * std::sin(2 * in.time + i);
        // Each speck tumbles in place, moves out, then swings round the vertical. Its distance of
        // 0.6 size.x stays outside the shell, whose radius peaks at 0.54.
        Mat4 at =
            Mat4::Rotation(Quat::AngleAxis(angle, Vec3::Up())) * Mat4::Translation({0.6f * size.x, y, 0}) *
            Mat4::Rotation(Quat::AngleAxis(45 + 200 * in.time, Vec3::Forward())) * Mat4::Scaling(size * 0.1f);
        parts.push_back({Primitive::Cube, at, speck, true});
    }
}

// One piece: its colour, tumbling axis and speed vary by seed.
void AddConfetti(Parts& parts, const ModelInput& in) {
    const Vec3 size = in.size;
    const Color color = in.color;
    static const Color palette[] = {{1.0f, 0.3f, 0.4f, 1},
                                    {1.0f, 0.85f, 0.2f, 1},
                                    {0.3f, 0.8f, 1.0f, 1},
                                    {0.5f, 1.0f, 0.4f, 1},
                                    {0.8f, 0.45f, 1.0f, 1}};
    // The factor just below 6 keeps a fraction of exactly 1 at pick 5, the last palette entry; a
    // factor of 6 would index past the end.
    size_t pick = size_t(Fraction(in.seed, 2) * 5.999f);
    Color c = pick == 0 ? color : palette[pick - 1]; // 0 keeps the confetti's own colour
    // Palette entries are opaque, so the alpha comes from the input to let confetti fade.
    c.a = color.a;
    // The fixed z part means the axis can't have zero length, whatever the seed gives for x and y.
    Vec3 axis{Fraction(in.seed, 3) - 0.5f, Fraction(in.seed, 4) - 0.5f, 0.5f};
    float speed = 200 + 300 * Fraction(in.seed, 5);
    parts.push_back(
        {Primitive::Cube, Mat4::Rotation(Quat::AngleAxis(speed * in.time, axis)) * Mat4::Scaling(size), c});
}

// The animator's last trigger poses a figure; without one it stands still.
Pose PoseOf(const ModelInput& in) {
    // The default pose is fully still, without even the idle breathing.
    if (!in.animator) return {};
    // Spreads figures over 16 steps of one breathing cycle: seed 5 gives 0.3125.
    float phase = float(in.seed % 16) / 16.0f;
    return PoseFor(in.animator->lastTrigger(), in.animator->stateTime, phase);
}

} // namespace

void RegisterModels() {
    RegisterFloorModels();
    auto& models = engine::ModelRegistry::Shared();
    // The three figure models share one builder and the same poses; only the `Figure` value
    // differs, and it picks the face colour and headgear.
    models.Register(kFigureModel, [](const ModelInput& in, Parts& parts) {
        AddFigure(parts, in.size, in.color, PoseOf(in), Figure::Enemy);
    });
    models.Register(kHeroModel, [](const ModelInput& in, Parts& parts) {
        AddFigure(parts, in.size, in.color, PoseOf(in), Figure::Hero);
    });
    models.Register(kBossModel, [](const ModelInput& in, Parts& parts) {
        AddFigure(parts, in.size, in.color, PoseOf(in), Figure::Boss);
    });
    models.Register(kKeyModel,
                    [](const ModelInput& in, Parts& parts) { AddKey(parts, in.size, in.color, in.time); });
    models.Register(kLockModel, [](const ModelInput& in, Parts& parts) { AddLock(parts, in); });
    models.Register(kChestModel,
                    [](const ModelInput& in, Parts& parts) { AddChest(parts, in.size, in.color); });
    models.Register(kPickupModel,
                    [](const ModelInput& in, Parts& parts) { AddPickup(parts, in.size, in.color, in.time); });
    models.Register(kGlowModel, [](const ModelInput& in, Parts& parts) { AddGlow(parts, in); });
    models.Register(kConfettiModel, [](const ModelInput& in, Parts& parts) { AddConfetti(parts, in); });
}

} // namespace content
