#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <array>
#include <vector>

namespace app {

// What the plane-from-points prototypes share: screen points clicked over a room corner (left press
// adds, right press takes the last away), key L solving the floor or ceiling normal from the first
// four (corner, vertical, first horizontal, second horizontal) and marking the solved directions
// with copies of go. The solvers differ in FindGroundNormal.
class CornerClicks : public engine::Component {
  public:
    static constexpr float kDepth = 10;

    // Scene-set marker template.
    engine::Ref<engine::SceneObject> go;
    // The four points of the last solve.
    std::array<engine::Vector3, 4> v{};
    std::vector<engine::Vector2> vector2s;

    // The corner, a point 2 along the solved normal and one 2 along each horizontal edge as it
    // lies in the solved plane, from four screen points turned into world points at the depth
    // through the main camera; all four at the corner when no normal is found. Four zero vectors
    // without a main camera.
    std::array<engine::Vector3, 4> GetPointers(engine::Vector2 vScreen_center,
                                               engine::Vector2 vScreen_Vertical,
                                               engine::Vector2 vScreen_HorizontalOne,
                                               engine::Vector2 vScreen_HorizontalTwo, float depth);

  protected:
    void Start() override;
    void Update() override;

    // The normal of the floor or ceiling seen from the plane normals N1 (the vertical edge's) and
    // N2, N3 (the horizontal edges'), each the cross product of two world points.
    virtual engine::Vector3 Solve(engine::Vector3 n1, engine::Vector3 n2, engine::Vector3 n3,
                                  engine::Vector2 vScreen_center, engine::Vector2 vScreen_Vertical,
                                  float depth) = 0;

  private:
    void PlaceMarkers();
};

} // namespace app
