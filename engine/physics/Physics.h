#pragma once

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

#include <limits>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point;
    Vector3 normal; // unit length, on the side the ray came from
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr; // the collider's attached rigid body, if any
    Transform* transform = nullptr; // the rigid body's object when there is one, else the collider's
};

// Ray queries against the enabled colliders of active objects whose layer is in the mask. A ray
// that starts inside a box does not hit that box. Each collider is hit at most once, at its
// nearest point.
class Physics {
  public:
    static constexpr int AllLayers = ~0;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The nearest hit within maxDistance; false (hit untouched) when there is none.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = AllLayers);
    // Every hit within maxDistance, nearest first; hits at the same distance in the order their
    // colliders were first enabled.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                              int layerMask = AllLayers);
};

} // namespace engine
