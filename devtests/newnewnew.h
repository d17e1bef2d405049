#pragma once

#include "devtests/CornerClicks.h"

namespace app {

// Finds the normal of a room's floor or ceiling from four points clicked over a corner: the normal
// lies in the plane of the vertical edge, and the two horizontal edges in the plane it defines are
// at right angles.
class newnewnew : public CornerClicks {
  public:
    // Coefficients of the quadratic of the last solve.
    float A = 0;
    float B = 0;
    float C = 0;

    // Not of unit length: y is 1 for a floor, -1 for a ceiling; horizontal in the degenerate case;
    // the zero vector when nothing is found (a zero divisor or a result that is not finite is
    // logged).
    engine::Vector3 FindGroundNormal(engine::Vector3 plane1_normal, engine::Vector3 plane2_normal,
                                     engine::Vector3 plane3_normal, engine::Vector2 vScreen_center,
                                     engine::Vector2 vScreen_Vertical, float depth);

  protected:
    engine::Vector3 Solve(engine::Vector3 n1, engine::Vector3 n2, engine::Vector3 n3,
                          engine::Vector2 vScreen_center, engine::Vector2 vScreen_Vertical,
                          float depth) override {
        return FindGroundNormal(n1, n2, n3, vScreen_center, vScreen_Vertical, depth);
    }
};

} // namespace app
