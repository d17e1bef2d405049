/*
 * Holds a colour as four floats, with named constants and componentwise arithmetic that can run at
 * compile time. No operator clamps its result, so channels may leave [0, 1] between steps. Alpha
 * takes part in every operator just like the other channels.
 */
#pragma once

namespace engine {

struct Color {
    // A default colour is opaque black, not transparent.
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1) : r(r), g(g), b(b), a(a) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color cyan() { return {0, 1, 1, 1}; }
    static constexpr Color yellow() { return {1, 1, 0, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    // t is clamped to [0, 1].
    static Color Lerp(Color from, Color to, float t);
};

// Alpha adds up too: white() + black() has alpha 2.
constexpr Color operator+(Color x, Color y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
constexpr Color operator-(Color x, Color y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
// Tints one colour by the other; white() leaves it unchanged.
constexpr Color operator*(Color x, Color y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
constexpr Color operator*(Color c, float s) {
    return {c.r * s, c.g * s, c.b * s, c.a * s};
}
constexpr Color operator*(float s, Color c) {
    return c * s;
}
constexpr Color operator/(Color c, float s) {
    return {c.r / s, c.g / s, c.b / s, c.a / s};
}
// Approximate, like the vectors.
constexpr bool operator==(Color x, Color y) {
    // Compares the squared distance over all four channels, so colours less than about 1e-5 apart
    // are equal.
    const Color d = x - y;
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-10f;
}

} // namespace engine
