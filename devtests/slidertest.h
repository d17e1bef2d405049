#pragma once

#include "engine/core/Component.h"

namespace app {

// Keeps the height-line and rotation-ring gizmos at its own object.
class slidertest : public engine::Component {
  public:
    // Scene-set: the visibility given to both gizmos.
    bool b = false;

  protected:
    void Start() override;
    void Update() override;
};

} // namespace app
