#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// A rotation as a unit quaternion. Angles are in degrees; a positive turn about up turns +z towards +x.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    // Turns about z, then about x, then about y: Euler(x, y, z) = qy * qx * qz.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 angles);
    // Reads Euler back, each angle in [0, 360). At x = 90 or 270 the remaining turn goes to y, and z is 0.
    Vector3 eulerAngles() const;

    static Quaternion AngleAxis(float angle, Vector3 axis);
    // An identity rotation gives angle 0 about right.
    void ToAngleAxis(float& angle, Vector3& axis) const;
    // Forward axis along forward, up axis as close to up as it allows; identity for a zero forward.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    static constexpr Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees between the two rotations.
    static float Angle(Quaternion a, Quaternion b);
    // Along the shorter arc; t is clamped to [0, 1].
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

    // Identity for a zero quaternion.
    Quaternion normalized() const;
};

// a * b applies b first, then a.
Quaternion operator*(Quaternion a, Quaternion b);
Vector3 operator*(Quaternion q, Vector3 v);
// q and -q are the same rotation.
bool operator==(Quaternion a, Quaternion b);

} // namespace engine
