#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"

#include <vector>

namespace app {

// Turns its object with the left mouse button and keeps it on the surface seen through it: where
// the main camera's ray through it finds no surface, it goes back to the last surface point.
class TriggerTest : public engine::Component {
  public:
    std::vector<engine::Vector3> pos; // not read
    // The last surface point.
    engine::Vector3 vvvv;
    // Scene-set.
    engine::LayerMask layer;
    float speed = 0.5f; // not read

  protected:
    void Update() override;
};

} // namespace app
