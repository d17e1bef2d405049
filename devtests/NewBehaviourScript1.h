#pragma once

#include "devtests/CornerClicks.h"

namespace app {

// The earlier floor solver, on unit plane normals. Also logs the size of its own mesh each frame
// and reruns the design session's start on key K.
class NewBehaviourScript1 : public CornerClicks {
  public:
    // (0, 1, Z) when an upright normal fits the vertical edge exactly, (0, 1, 0) when the general
    // candidate's y is infinite, else the zero vector (a zero divisor or a result that is not
    // finite is logged).
    engine::Vector3 FindGroundNormal(engine::Vector3 plane1_normal, engine::Vector3 plane2_normal,
                                     engine::Vector3 plane3_normal);

  protected:
    void Update() override;
    engine::Vector3 Solve(engine::Vector3 n1, engine::Vector3 n2, engine::Vector3 n3, engine::Vector2,
                          engine::Vector2, float) override;
};

} // namespace app
