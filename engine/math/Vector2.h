/*
 * A pair of floats with compile-time arithmetic; operations needing square roots or trigonometry
 * are only declared here. The binary operators for sums, differences and scaling reuse the
 * compound assignments.
 */
#pragma once

namespace engine {

struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 right() { return {1, 0}; }

    // Enough for comparing lengths, without the cost of a square root.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const;
    // The zero vector stays zero.
    Vector2 normalized() const;

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b);
    static Vector2 Lerp(Vector2 a, Vector2 b, float t);
    // t outside [0, 1] extrapolates: from 0 to 10, t = 1.5 gives 15.
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    // Unsigned angle in degrees; 0 when either is zero.
    static float Angle(Vector2 from, Vector2 to);
    // Multiplies componentwise, unlike Dot, which sums the products.
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x, y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x, y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s, y *= s;
        return *this;
    }
    constexpr Vector2& operator/=(float s) {
        x /= s, y /= s;
        return *this;
    }
};

constexpr Vector2 operator+(Vector2 a, Vector2 b) {
    // The left operand is passed by value, so changing it leaves the caller's vector alone.
    return a += b;
}
constexpr Vector2 operator-(Vector2 a, Vector2 b) {
    return a -= b;
}
constexpr Vector2 operator-(Vector2 a) {
    return {-a.x, -a.y};
}
constexpr Vector2 operator*(Vector2 a, float s) {
    return a *= s;
}
constexpr Vector2 operator*(float s, Vector2 a) {
    return a *= s;
}
constexpr Vector2 operator/(Vector2 a, float s) {
    return a /= s;
}
// Approximate: equal when closer than about 1e-5.
constexpr bool operator==(Vector2 a, Vector2 b) {
    // Tolerant equality does not chain: a == b and b == c do not imply a == c, so it is unsuited
    // to hashing or ordered lookups.
    return (a - b).sqrMagnitude() < 1e-10f;
}

} // namespace engine
