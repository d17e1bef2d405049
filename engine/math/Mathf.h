#pragma once

#include <limits>
#include <type_traits>

namespace engine::Mathf {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// Smallest positive float.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

// The bounds take the type of the value, so Clamp(f, 0, 1) and Clamp(i, 0, 100) both work.
template <typename T> constexpr T Clamp(T v, std::type_identity_t<T> lo, std::type_identity_t<T> hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}
constexpr float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
constexpr float Lerp(float a, float b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
// Where v lies between a and b, in [0, 1]; 0 when a == b.
constexpr float InverseLerp(float a, float b, float v) {
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
constexpr float Sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}

bool Approximately(float a, float b);
// t wrapped into [0, length).
float Repeat(float t, float length);
// Shortest difference target - current in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
float MoveTowards(float current, float target, float maxDelta);
// Results saturate at the int range; NaN gives 0.
int RoundToInt(float v); // nearest, halves to even
int FloorToInt(float v);
int CeilToInt(float v);

} // namespace engine::Mathf
