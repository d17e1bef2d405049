#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace app {

// Three held GUI buttons that turn the object by a degree a pass: about its own X axis, or by
// adding to its Y or Z angle.
class EulerDemo : public engine::Component {
  public:
    // The object's angles as last seen.
    engine::Vector3 currentEuler;

  protected:
    void OnGUI() override;
};

} // namespace app
