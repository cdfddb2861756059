/*
 * Builds column-major transforms and combines them. Each builder starts from the identity that a
 * default Mat4 holds and writes the entries it needs. Products apply the right-hand factor first,
 * which Compose and View rely on; NormalMatrix derives the matrix for normals from the upper 3 x 3
 * of the result.
 */
#include "platform/engine/Mat4.h"

#include <cmath>

namespace engine {

Mat4 Mat4::Translation(engine::Vec3 t) {
    Mat4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Mat4 Mat4::Rotation(engine::Quat q) {
    // The columns are the rotated axes.
    engine::Vec3 x = q * engine::Vec3::Right();
    engine::Vec3 y = q * engine::Vec3::Up();
    engine::Vec3 z = q * engine::Vec3::Forward();
    Mat4 r;
    r.m[0] = x.x, r.m[1] = x.y, r.m[2] = x.z;
    r.m[4] = y.x, r.m[5] = y.y, r.m[6] = y.z;
    r.m[8] = z.x, r.m[9] = z.y, r.m[10] = z.z;
    return r;
}

Mat4 Mat4::Scaling(engine::Vec3 s) {
    Mat4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

// Scale acts first, then rotation, then position: with scale 2, position 5 on x and no rotation, x
// = 1 lands on 7.
Mat4 Mat4::Compose(engine::Vec3 position, engine::Quat rotation, engine::Vec3 scale) {
    return Translation(position) * Rotation(rotation) * Scaling(scale);
}

Mat4 Mat4::View(engine::Vec3 eye, engine::Quat rotation) {
    // Undoes the camera's pose in reverse order: the eye moves to the origin before the turn is
    // undone. Inverse needs a unit rotation.
    return Rotation(rotation.Inverse()) * Translation(-eye);
}

Mat4 Mat4::Perspective(float fieldOfViewDegrees, float aspect, float nearClip, float farClip) {
    float tanHalf = std::tan(fieldOfViewDegrees * engine::kDeg2Rad / 2);
    Mat4 r;
    r.m[0] = 1 / (tanHalf * aspect);
    r.m[5] = 1 / tanHalf;
    // With near 1 and far 3 this is 2 and m[14] is -3: depth 1 gives -1 / 1 = -1, depth 3 gives 3
    // / 3 = 1. Equal planes would divide by zero.
    r.m[10] = (farClip + nearClip) / (farClip - nearClip);
    r.m[11] = 1;
    r.m[14] = -2 * farClip * nearClip / (farClip - nearClip);
    // Clears the identity's 1, so w is the depth alone.
    r.m[15] = 0;
    return r;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a.m[k * 4 + row] * b.m[col * 4 + k];
            r.m[col * 4 + row] = sum;
        }
    return r;
}

Vec4 Mat4::operator*(Vec4 v) const {
    const float in[4] = {v.x, v.y, v.z, v.w};
    float out[4] = {0, 0, 0, 0};
    for (int row = 0; row < 4; ++row)
        for (int k = 0; k < 4; ++k)
            out[row] += m[k * 4 + row] * in[k];
    return {out[0], out[1], out[2], out[3]};
}

bool Mat4::NormalMatrix(float out[9]) const {
    auto a = [this](int row, int col) { return m[col * 4 + row]; };
    // The first row's cofactors serve twice: for the determinant here and as the first row of cof.
    float c00 = a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1);
    float c01 = a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2);
    float c02 = a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0);
    float det = a(0, 0) * c00 + a(0, 1) * c01 + a(0, 2) * c02;
    // Nearly flat matrices are refused before the division; out is then left unwritten.
    if (std::fabs(det) < 1e-12f) return false;
    float inv = 1 / det;
    // The inverse's transpose is the cofactor matrix over the determinant.
    float cof[3][3] = {
        {c00, c01, c02},
        {a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2), a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0),
         a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1)},
        {a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1), a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2),
         a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0)},
    };
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            out[col * 3 + row] = cof[row][col] * inv;
    return true;
}

} // namespace engine
