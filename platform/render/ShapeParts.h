// Every engine shape built from three unit primitives (a cube, a cylinder, a sphere, each spanning -0.5 to
// 0.5): a figure is legs, a capsule-like body, arms and a head; a key is a bow, a shaft and teeth; and so
// on. All shapes are centred on their transform, except the figure, which stands on it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/render/Mat4.h"
#include "platform/render/Motion.h"

namespace render {

enum class Primitive { Cube, Cylinder, Sphere };

struct Part {
    Primitive primitive = Primitive::Cube;
    Mat4 local; // from the unit primitive into the renderer's space
    engine::Color color;
    // Translucent effect parts are drawn after the solid ones, without writing depth.
    bool glow = false;
};

struct ShapeState {
    float time = 0;       // game time, for idle spins and pulses
    uint32_t seed = 0;    // varies confetti colours and phases between objects
    Pose pose;            // figures
    bool opening = false; // locks: the animator runs the opening
    float openingTime = 0;
};

std::vector<Part> PartsOf(engine::Shape shape, engine::Vec3 size, engine::Color color,
                          const ShapeState& state);

} // namespace render
