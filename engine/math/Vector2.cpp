/*
 * The Vector2 functions that need a square root, trigonometry or Mathf.
 */
#include "engine/math/Vector2.h"

#include "engine/math/Mathf.h"

#include <cmath>

namespace engine {

float Vector2::magnitude() const {
    return std::sqrt(sqrMagnitude());
}

Vector2 Vector2::normalized() const {
    const float len = magnitude();
    // Very short vectors become zero, since dividing by a tiny length would mostly magnify
    // rounding error.
    return len > 1e-5f ? *this / len : zero();
}

float Vector2::Distance(Vector2 a, Vector2 b) {
    return (a - b).magnitude();
}

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    const float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can take the cosine just past 1, where acos returns NaN.
    return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

} // namespace engine
