// Column-major 4 x 4 matrices: model parts are posed with them, the renderer hands them to its shaders.
// The projection is the engine camera's own (x right, y up, depth along the forward), so what is drawn
// lines up with picking and with the world-space labels.
#pragma once

#include "platform/engine/Math.h"

namespace engine {

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
};

struct Mat4 {
    // m[column * 4 + row]
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 Identity() { return {}; }
    static Mat4 Translation(engine::Vec3 t);
    static Mat4 Rotation(engine::Quat q);
    static Mat4 Scaling(engine::Vec3 s);
    // Translation * Rotation * Scaling.
    static Mat4 Compose(engine::Vec3 position, engine::Quat rotation, engine::Vec3 scale);
    // World to the camera's space: x right, y up, z the depth along its forward.
    static Mat4 View(engine::Vec3 eye, engine::Quat rotation);
    // Clip w is the depth; the near plane maps to -1, the far plane to +1.
    static Mat4 Perspective(float fieldOfViewDegrees, float aspect, float nearClip, float farClip);

    friend Mat4 operator*(const Mat4& a, const Mat4& b);
    Vec4 operator*(Vec4 v) const;

    // The upper 3 x 3 inverted and transposed, for normals, column-major; false when it is singular.
    bool NormalMatrix(float out[9]) const;
};

} // namespace engine
