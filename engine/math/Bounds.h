#pragma once

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

// An axis-aligned box.
struct Bounds {
    Vector3 center;
    Vector3 extents; // half the size

    Bounds() = default;
    Bounds(Vector3 center, Vector3 size) : center(center), extents(size * 0.5f) {}

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(Vector3 min, Vector3 max);

    void Encapsulate(Vector3 point);
    void Encapsulate(const Bounds& other);
    // Grows the size by amount on every axis.
    void Expand(float amount);
    void Expand(Vector3 amount);
    // The faces belong to the box.
    bool Contains(Vector3 point) const;
    // Distance along the ray to where it enters the box, 0 when it starts inside.
    bool IntersectRay(const Ray& ray, float& distance) const;
};

} // namespace engine
