// RGBA colour with float channels in [0, 1].
#pragma once

namespace engine {

struct Color {
    float r = 0, g = 0, b = 0, a = 0;

    // Colours compare equal when the squared channel differences sum below 1e-10.
    friend bool operator==(Color x, Color y) {
        float dr = x.r - y.r, dg = x.g - y.g, db = x.b - y.b, da = x.a - y.a;
        return dr * dr + dg * dg + db * db + da * da < 1e-10f;
    }

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

} // namespace engine
