/*
 * Length, angle, projection and stepping functions for Vector3. Those that divide by a length
 * first handle the case where it is zero or tiny.
 */
#include "engine/math/Vector3.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

float& Vector3::operator[](int i) {
    switch (i) {
    case 0:
        return x;
    case 1:
        return y;
    case 2:
        return z;
    }
    throw std::out_of_range("Vector3 index out of range");
}

float Vector3::operator[](int i) const {
    // Reuses the range check of the other overload; the element is only read, so the cast changes
    // nothing.
    return const_cast<Vector3&>(*this)[i];
}

float Vector3::magnitude() const {
    return std::sqrt(sqrMagnitude());
}

Vector3 Vector3::normalized() const {
    const float len = magnitude();
    return len > 1e-5f ? *this / len : zero();
}

float Vector3::Distance(Vector3 a, Vector3 b) {
    return (a - b).magnitude();
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    const float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    // From +x to +y about +z gives +90, and about -z gives -90. Parallel and opposite vectors have
    // a zero cross product and take the positive sign.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    const float sqr = onNormal.sqrMagnitude();
    if (sqr < 1e-15f) return zero();
    // Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) onto (2,
    // 0, 0) gives (3, 0, 0).
    return onNormal * (Dot(v, onNormal) / sqr);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    return v - Project(v, planeNormal);
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    const Vector3 d = target - current;
    const float dist = d.magnitude();
    // The test for 0 still matters when the step is negative, as the division below would
    // otherwise yield NaN.
    if (dist <= maxDistanceDelta || dist == 0.0f) return target;
    return current + d / dist * maxDistanceDelta;
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    const float sqr = v.sqrMagnitude();
    // Comparing squares skips the root for short vectors, and a zero vector returns before the
    // division.
    if (sqr <= maxLength * maxLength) return v;
    return v * (maxLength / std::sqrt(sqr));
}

} // namespace engine
