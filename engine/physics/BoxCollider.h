#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {

// An axis-aligned box in its object's local space; enabled() says whether it takes part.
class BoxCollider : public Component {
public:
    Vector3 center = Vector3::zero();
    Vector3 size = Vector3::one();
};

} // namespace engine
