#pragma once

#include "engine/math/Vector2.h"

namespace engine {

// Left-handed, y up: x right, z forward.
struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x, float y, float z) : x(x), y(y), z(z) {}
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y) {}
    explicit constexpr operator Vector2() const { return {x, y}; }

    // Index 0, 1 or 2; anything else throws std::out_of_range.
    float& operator[](int i);
    float operator[](int i) const;

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const;
    // The zero vector stays zero.
    Vector3 normalized() const;

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Cross(right, up) = forward.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b);
    static Vector3 Lerp(Vector3 a, Vector3 b, float t);
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Unsigned angle in degrees; 0 when either is zero.
    static float Angle(Vector3 from, Vector3 to);
    // Angle signed by the side of axis that Cross(from, to) lies on.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
    // Projection onto the line of onNormal; zero when onNormal is zero.
    static Vector3 Project(Vector3 v, Vector3 onNormal);
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
    // Per component; inline, as bounds take them once per vertex.
    static constexpr Vector3 Min(Vector3 a, Vector3 b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    static constexpr Vector3 Max(Vector3 a, Vector3 b) {
        return {a.x < b.x ? b.x : a.x, a.y < b.y ? b.y : a.y, a.z < b.z ? b.z : a.z};
    }
    static Vector3 ClampMagnitude(Vector3 v, float maxLength);

    constexpr Vector3& operator+=(Vector3 o) {
        x += o.x, y += o.y, z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(Vector3 o) {
        x -= o.x, y -= o.y, z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s) {
        x *= s, y *= s, z *= s;
        return *this;
    }
    constexpr Vector3& operator/=(float s) {
        x /= s, y /= s, z /= s;
        return *this;
    }
};

constexpr Vector3 operator+(Vector3 a, Vector3 b) {
    return a += b;
}
constexpr Vector3 operator-(Vector3 a, Vector3 b) {
    return a -= b;
}
constexpr Vector3 operator-(Vector3 a) {
    return {-a.x, -a.y, -a.z};
}
constexpr Vector3 operator*(Vector3 a, float s) {
    return a *= s;
}
constexpr Vector3 operator*(float s, Vector3 a) {
    return a *= s;
}
constexpr Vector3 operator/(Vector3 a, float s) {
    return a /= s;
}
// Approximate: equal when closer than about 1e-5.
constexpr bool operator==(Vector3 a, Vector3 b) {
    return (a - b).sqrMagnitude() < 1e-10f;
}

} // namespace engine
