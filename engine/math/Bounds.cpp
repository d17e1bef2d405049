/*
 * Keeps a box as centre and half-size. Encapsulate rebuilds it from corners through SetMinMax,
 * Expand changes the half-size directly, and the queries work out both corners again on each call.
 */
#include "engine/math/Bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

void Bounds::SetMinMax(Vector3 min, Vector3 max) {
    extents = (max - min) * 0.5f;
    // Corners (0, 0, 0) and (4, 2, 2) give extents (2, 1, 1) and centre (2, 1, 1).
    center = min + extents;
}

void Bounds::Encapsulate(Vector3 point) {
    SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    Encapsulate(other.min());
    Encapsulate(other.max());
}

void Bounds::Expand(float amount) {
    Expand(Vector3(amount, amount, amount));
}

void Bounds::Expand(Vector3 amount) {
    extents += amount * 0.5f;
}

bool Bounds::Contains(Vector3 point) const {
    const Vector3 lo = min(), hi = max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
           point.z <= hi.z;
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    // Slabs: the ray is inside the box between the last entry and the first exit over the three axes.
    const Vector3 lo = min(), hi = max();
    // Starting at 0 rejects a box behind the origin, whose exit is negative.
    float enter = 0, exit = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        const float o = ray.origin[axis], d = ray.direction[axis];
        // A ray parallel to this slab has no crossing to divide for; it misses unless its origin
        // lies between the faces.
        if (std::fabs(d) < 1e-12f) {
            if (o < lo[axis] || o > hi[axis]) return false;
            continue;
        }
        float t0 = (lo[axis] - o) / d, t1 = (hi[axis] - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        if (enter > exit) return false;
    }
    distance = enter;
    return true;
}

} // namespace engine
