// Small vector and rotation types of the engine. World axes: x right, y up, z away from the viewer.
#pragma once

#include <cmath>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vec3 operator*(float s, Vec3 a) { return a * s; }
    friend Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    Vec3& operator+=(Vec3 b) { return *this = *this + b; }
    Vec3& operator-=(Vec3 b) { return *this = *this - b; }
    friend bool operator==(Vec3 a, Vec3 b) = default;

    static Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Right x Up gives Forward, in keeping with the world axes.
    static Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    // t is not clamped: 0 gives a, 1 gives b, 1.5 goes half the span past b.
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    float Length() const { return std::sqrt(Dot(*this, *this)); }
    Vec3 Normalized() const {
        float len = Length();
        // A vector too short to divide by becomes zero instead of infinities or NaN.
        return len > 1e-12f ? *this / len : Vec3{};
    }

    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
};

// Unit quaternion. Euler angles are degrees applied about z, then x, then y.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quat Identity() { return {0, 0, 0, 1}; }

    // The axis need not be unit length. The quaternion holds half the turn: 90 degrees about y
    // gives y and w of about 0.707.
    static Quat AngleAxis(float degrees, Vec3 axis) {
        Vec3 n = axis.Normalized();
        float half = degrees * kDeg2Rad * 0.5f;
        float s = std::sin(half);
        return {n.x * s, n.y * s, n.z * s, std::cos(half)};
    }

    static Quat Euler(Vec3 degrees) {
        // The rightmost factor acts first, so z turns before x and x before y. EulerAngles inverts
        // this very order, so the two must change together.
        return AngleAxis(degrees.y, Vec3::Up()) * AngleAxis(degrees.x, Vec3::Right()) *
               AngleAxis(degrees.z, Vec3::Forward());
    }
    static Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }

    // Euler angles in degrees, each in [0, 360).
    Vec3 EulerAngles() const {
        float sinX = 2.0f * (w * x - y * z);
        float ex;
        float ey;
        float ez;
        // Near the poles the y and z turns share an axis, and rounding may push sinX past 1, where
        // asin gives NaN. The cut at 0.9999 is about 89.2 degrees, from which x snaps to 90.
        if (std::fabs(sinX) > 0.9999f) {
            // Looking straight up or down: put the whole turn on y.
            ex = std::copysign(kPi / 2, sinX);
            ey = 2.0f * std::atan2(y, w);
            ez = 0;
        } else {
            ex = std::asin(sinX);
            ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
            ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
        }
        // asin and atan2 give signed angles, so an x of -90 comes out as 270.
        return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
    }

    // a * b turns by b first, then by a; swapping them generally gives another rotation.
    friend Quat operator*(Quat a, Quat b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    // Rotates v without building a matrix; q must be unit length. 90 degrees about y takes Forward
    // to Right.
    friend Vec3 operator*(Quat q, Vec3 v) {
        Vec3 u{q.x, q.y, q.z};
        Vec3 t = Vec3::Cross(u, v) * 2.0f;
        return v + t * q.w + Vec3::Cross(u, t);
    }
    // Compares components exactly, so q and -q differ here though they are the same rotation.
    friend bool operator==(Quat a, Quat b) = default;

    // Negating the vector part inverts a unit quaternion; there is no division by the length for
    // others.
    Quat Inverse() const { return {-x, -y, -z, w}; }
    static float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    Quat Normalized() const {
        float len = std::sqrt(Dot(*this, *this));
        // With no usable length the result falls back to no rotation, which is still a unit
        // quaternion.
        return len > 1e-12f ? Quat{x / len, y / len, z / len, w / len} : Identity();
    }

    // Spherical interpolation along the shorter arc.
    static Quat Slerp(Quat a, Quat b, float t) {
        float cosTheta = Dot(a, b);
        if (cosTheta < 0) {
            // b and -b are the same rotation; the sign with the non-negative dot product lies on
            // the shorter arc.
            b = {-b.x, -b.y, -b.z, -b.w};
            cosTheta = -cosTheta;
        }
        // The general case divides by sin(theta), which nears zero for almost equal rotations, so
        // these are blended linearly and brought back to unit length.
        if (cosTheta > 0.9995f) {
            Quat q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                   a.w + (b.w - a.w) * t};
            return q.Normalized();
        }
        float theta = std::acos(cosTheta);
        float sa = std::sin((1 - t) * theta) / std::sin(theta);
        float sb = std::sin(t * theta) / std::sin(theta);
        return Quat{a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb}
            .Normalized();
    }

    static float Wrap360(float degrees) {
        // fmod keeps the sign: -450 leaves -90, which the next line makes 270.
        float r = std::fmod(degrees, 360.0f);
        if (r < 0) r += 360.0f;
        // Rounding noise just under a full turn reads as 0, so -0.0001 gives 0 and not 359.9999.
        // It also keeps the result below 360 when adding 360 rounds up to it.
        if (r >= 359.9995f) r = 0;
        return r;
    }
};

} // namespace engine
