/*
 * Scalar helpers for tolerant comparison, wrapping, stepping and rounding. DeltaAngle builds on
 * Repeat, and the three rounding functions share ToInt for the final conversion.
 */
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace engine::Mathf {
namespace {

// Float to int without the undefined behaviour of an out-of-range conversion.
int ToInt(float whole) {
    // NaN fails both range comparisons below, so it has to be caught first.
    if (std::isnan(whole)) return 0;
    if (whole <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    // The largest int rounds up to 2147483648 as a float, which no int can hold, hence >= and not
    // >.
    if (whole >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(whole);
}

} // namespace

bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8);
}

float Repeat(float t, float length) {
    const float r = t - std::floor(t / length) * length;
    return r >= length ? 0.0f : Clamp(r, 0.0f, length); // rounding can land on length itself
}

float DeltaAngle(float current, float target) {
    // From 10 to 350, Repeat gives 340, which becomes -20.
    const float d = Repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}

float MoveTowards(float current, float target, float maxDelta) {
    // Returning target itself avoids overshoot and rounding error on the last step.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

int RoundToInt(float v) {
    return ToInt(std::nearbyint(v));
}
int FloorToInt(float v) {
    return ToInt(std::floor(v));
}
int CeilToInt(float v) {
    return ToInt(std::ceil(v));
}

} // namespace engine::Mathf
