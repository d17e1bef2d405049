#pragma once

#include "engine/core/Component.h"

namespace engine {

// A body the physics step moves; a kinematic one is left where the code puts it.
class Rigidbody : public Component {
  public:
    bool isKinematic = false;
};

} // namespace engine
