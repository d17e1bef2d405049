/*
 * Builds planes from a point or three points and intersects them with rays.
 */
#include "engine/math/Plane.h"

#include <cmath>

namespace engine {

// The distance reads the member normal, already normalised, so normal must stay declared before
// distance in the struct.
Plane::Plane(Vector3 inNormal, Vector3 point)
    : normal(inNormal.normalized()), distance(-Vector3::Dot(normal, point)) {}

Plane::Plane(Vector3 a, Vector3 b, Vector3 c) : Plane(Vector3::Cross(b - a, c - a), a) {}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    const float along = Vector3::Dot(ray.direction, normal);
    if (std::fabs(along) < 1e-6f) {
        enter = 0;
        return false;
    }
    enter = -GetDistanceToPoint(ray.origin) / along;
    return enter > 0;
}

} // namespace engine
