#pragma once

#include "engine/core/Component.h"

namespace app {

// Keeps its scene object alive across scene loads, from its first frame on.
class DonotDes : public engine::Component {
  protected:
    void Start() override;
};

} // namespace app
