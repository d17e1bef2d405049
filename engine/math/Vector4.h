#pragma once

namespace engine {

// Rows and columns of a Matrix4x4, and four-float shader properties.
struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;

    constexpr Vector4() = default;
    constexpr Vector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
};

constexpr bool operator==(Vector4 a, Vector4 b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z, dw = a.w - b.w;
    return dx * dx + dy * dy + dz * dz + dw * dw < 1e-10f;
}

} // namespace engine
