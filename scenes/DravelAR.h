#pragma once

#include "engine/core/Component.h"

namespace app {

// Driver of the AR scene: the camera picture fills the screen; its return button hands back to the host.
class DravelAR : public engine::Component {
  protected:
    void Awake() override;
    void Start() override;
};

} // namespace app
