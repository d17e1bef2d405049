/*
 * Creates, combines and interpolates rotations, and converts them to and from Euler angles, axis
 * and angle, and direction vectors. The constructing functions meet in AngleAxis, FromAxes or the
 * half-way formula of FromToRotation. Products and vector rotation assume unit length and do not
 * restore it, while the conversions and Slerp normalise their inputs first. Zero-length input
 * mostly falls back to identity.
 */
#include "engine/math/Quaternion.h"

#include "engine/math/Mathf.h"

#include <cmath>

namespace engine {
namespace {

// Quaternion of the rotation matrix whose columns are the unit axes xa, ya, za.
Quaternion FromAxes(Vector3 xa, Vector3 ya, Vector3 za) {
    // For a unit quaternion trace + 1 equals 4w², so s in the first branch is 4w. A half turn has
    // trace -1 and w = 0, which is why the other branches solve for x, y or z first.
    const float trace = xa.x + ya.y + za.z;
    Quaternion q;
    // Divide by the largest of the four components to stay accurate.
    if (trace > 0) {
        const float s = std::sqrt(trace + 1.0f) * 2;
        q = {(ya.z - za.y) / s, (za.x - xa.z) / s, (xa.y - ya.x) / s, s / 4};
    } else if (xa.x > ya.y && xa.x > za.z) {
        const float s = std::sqrt(1.0f + xa.x - ya.y - za.z) * 2;
        q = {s / 4, (ya.x + xa.y) / s, (za.x + xa.z) / s, (ya.z - za.y) / s};
    } else if (ya.y > za.z) {
        const float s = std::sqrt(1.0f + ya.y - xa.x - za.z) * 2;
        q = {(ya.x + xa.y) / s, s / 4, (za.y + ya.z) / s, (za.x - xa.z) / s};
    } else {
        const float s = std::sqrt(1.0f + za.z - xa.x - ya.y) * 2;
        q = {(za.x + xa.z) / s, (za.y + ya.z) / s, s / 4, (xa.y - ya.x) / s};
    }
    return q.normalized();
}

// A unit vector at right angles to v (v not zero).
Vector3 Perpendicular(Vector3 v) {
    const Vector3 c = Vector3::Cross(Vector3::right(), v);
    // When v runs almost along right, that cross product vanishes, so up is used instead.
    return (c.sqrMagnitude() > 1e-6f ? c : Vector3::Cross(Vector3::up(), v)).normalized();
}

float WrapDegrees(double radians) {
    double deg = std::fmod(radians * 180.0 / 3.14159265358979323846, 360.0);
    // fmod keeps the sign of its input: -30 becomes 330.
    if (deg < 0) deg += 360.0;
    const float f = static_cast<float>(deg);
    // A double just under 360 can round to 360 as a float, which would break the range [0, 360).
    return f >= 360.0f ? 0.0f : f;
}

} // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    return AngleAxis(y, Vector3::up()) * AngleAxis(x, Vector3::right()) * AngleAxis(z, Vector3::forward());
}

Quaternion Quaternion::Euler(Vector3 angles) {
    return Euler(angles.x, angles.y, angles.z);
}

Vector3 Quaternion::eulerAngles() const {
    const Quaternion n = normalized();
    const double qx = n.x, qy = n.y, qz = n.z, qw = n.w;
    // Elements of the rotation matrix Ry * Rx * Rz.
    const double m00 = 1 - 2 * (qy * qy + qz * qz), m01 = 2 * (qx * qy - qw * qz),
                 m02 = 2 * (qx * qz + qw * qy);
    const double m10 = 2 * (qx * qy + qw * qz), m11 = 1 - 2 * (qx * qx + qz * qz),
                 m12 = 2 * (qy * qz - qw * qx);
    const double m22 = 1 - 2 * (qx * qx + qy * qy);
    // In this matrix m12 is -sin x, while m10 and m11 are cos x times the sine and cosine of z, so
    // their hypot is |cos x|. Hence x comes back within 90 degrees of 0, and Euler(120, 0, 0)
    // reads as (60, 180, 180), the same rotation.
    const double sinX = -m12, cosX = std::hypot(m10, m11);
    const double ax = std::atan2(sinX, cosX);
    double ay, az;
    if (cosX > 1e-5) {
        ay = std::atan2(m02, m22);
        az = std::atan2(m10, m11);
    } else {
        // Facing straight up or down only y - z (x = 90) or y + z (x = 270) is defined; z is 0.
        ay = sinX > 0 ? std::atan2(m01, m00) : std::atan2(-m01, m00);
        az = 0;
    }
    return {WrapDegrees(ax), WrapDegrees(ay), WrapDegrees(az)};
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
    const Vector3 a = axis.normalized();
    // Without a direction there is nothing to turn about.
    if (a == Vector3::zero()) return identity();
    const float half = angle * Mathf::Deg2Rad / 2;
    const float s = std::sin(half);
    // A turn of 90 degrees about up gives roughly (0, 0.707, 0, 0.707).
    return {a.x * s, a.y * s, a.z * s, std::cos(half)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    Quaternion n = normalized();
    if (n.w < 0) n = {-n.x, -n.y, -n.z, -n.w}; // the turn of at most 180 degrees
    // Rounding can push w slightly past 1, where acos would return NaN.
    angle = 2 * std::acos(Mathf::Clamp(n.w, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    const Vector3 v = Vector3(n.x, n.y, n.z).normalized();
    axis = v == Vector3::zero() ? Vector3::right() : v;
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 za = forward.normalized();
    if (za == Vector3::zero()) return identity();
    // This order makes x point right: up +y and forward +z give +x. A zero result means up is zero
    // or parallel to forward.
    Vector3 xa = Vector3::Cross(up, za).normalized();
    if (xa == Vector3::zero()) return FromToRotation(Vector3::forward(), za); // forward along up
    // za and xa are perpendicular unit vectors, so ya needs no normalising.
    const Vector3 ya = Vector3::Cross(za, xa);
    return FromAxes(xa, ya, za);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 f = from.normalized(), t = to.normalized();
    if (f == Vector3::zero() || t == Vector3::zero()) return identity();
    const float d = Vector3::Dot(f, t);
    // For opposite vectors the cross product and 1 + d both approach 0 and leave no axis, so any
    // perpendicular one serves for the half turn.
    if (d < -0.999999f) return AngleAxis(180, Perpendicular(f));
    // Half-way quaternion: (f x t, 1 + f . t), normalised.
    const Vector3 c = Vector3::Cross(f, t);
    // The cross product has length sin θ and w is 1 + cos θ; their ratio is tan(θ / 2), so
    // normalising yields the half angle without trigonometry.
    return Quaternion(c.x, c.y, c.z, 1 + d).normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The absolute value treats q and -q as one rotation, so the result is at most 180 degrees.
    const float d = std::fabs(Dot(a.normalized(), b.normalized()));
    // acos is very sensitive to rounding near 1. Differences below about 0.16 degrees therefore
    // count as 0.
    if (d > 1 - 1e-6f) return 0;
    return 2 * std::acos(std::fmin(d, 1.0f)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    a = a.normalized();
    b = b.normalized();
    float d = Dot(a, b);
    // Negating b keeps its rotation but picks the shorter way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    if (d > 0.9995f) return Lerp(a, b, t); // nearly the same: the arc is a line
    const float theta = std::acos(d);
    // The weights are 1 and 0 at t = 0, and 0 and 1 at t = 1. The division relies on the branch
    // above having removed tiny angles.
    const float wa = std::sin((1 - t) * theta) / std::sin(theta), wb = std::sin(t * theta) / std::sin(theta);
    return Quaternion(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb)
        .normalized();
}

// Blends along the straight chord and normalises, so the turning speed varies slightly over t.
// Inputs are expected to have unit length.
Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t)
        .normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    // Avoids dividing by 0 and lands exactly on the target.
    if (angle == 0) return to;
    // With 90 degrees to go and a step of 30, t is 1/3. A step of 120 gives 1.33, which Slerp
    // clamps to 1, so the target is not overshot.
    return Slerp(from, to, maxDegreesDelta / angle);
}

Quaternion Quaternion::normalized() const {
    const float len = std::sqrt(Dot(*this, *this));
    if (len < 1e-15f) return identity();
    return {x / len, y / len, z / len, w / len};
}

// The order matters, and the length is not corrected, so long chains of products drift and need
// normalized().
Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 operator*(Quaternion q, Vector3 v) {
    // v + 2w (u x v) + 2 u x (u x v), u the vector part.
    const Vector3 u(q.x, q.y, q.z);
    const Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::Cross(u, t);
}

// Needs unit operands. The tolerance matches the one in Angle, about 0.16 degrees.
bool operator==(Quaternion a, Quaternion b) {
    return std::fabs(Quaternion::Dot(a, b)) > 1 - 1e-6f;
}

} // namespace engine
