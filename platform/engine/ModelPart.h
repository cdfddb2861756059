// One piece of a model: a unit primitive posed in the model's space, in one colour.
#pragma once

#include "platform/engine/Color.h"
#include "platform/engine/Mat4.h"

namespace engine {

// Each spans -0.5 to 0.5 on every axis; the cylinder's axis is y.
enum class Primitive { Cube, Cylinder, Sphere };

struct ModelPart {
    Primitive primitive = Primitive::Cube;
    Mat4 local; // from the unit primitive into the renderer's object
    Color color;
    // Translucent and unlit, drawn after the solid parts without writing depth.
    bool glow = false;
};

} // namespace engine
