#pragma once

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

// The points p with Dot(normal, p) + distance = 0.
struct Plane {
    Vector3 normal;
    float distance = 0;

    Plane() = default;
    Plane(Vector3 inNormal, float d) : normal(inNormal.normalized()), distance(d) {}
    Plane(Vector3 inNormal, Vector3 point);
    // Normal Cross(b - a, c - a), normalised.
    Plane(Vector3 a, Vector3 b, Vector3 c);

    float GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
    // True on the side the normal points to.
    bool GetSide(Vector3 p) const { return GetDistanceToPoint(p) > 0; }
    Vector3 ClosestPointOnPlane(Vector3 p) const { return p - normal * GetDistanceToPoint(p); }
    // True when the ray meets the plane ahead of its origin; enter is the signed distance along the ray,
    // 0 when the ray runs parallel to it.
    bool Raycast(const Ray& ray, float& enter) const;
};

} // namespace engine
