#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace engine {

// An axis-aligned box in its object's local space, scaled, rotated and moved with the object.
class BoxCollider final : public Collider {
  public:
    Vector3 center = Vector3::zero();
    Vector3 size = Vector3::one();
};

} // namespace engine
