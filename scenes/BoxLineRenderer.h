#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "scenes/MeshController.h"

#include <vector>

namespace app {

// On a face object of the room box: draws the face's outline as a four-point line through the
// box's corners, when it starts and in every frame with a finger on the screen.
class BoxLineRenderer : public engine::Component {
  public:
    // The face outlined; None draws nothing.
    WallSpace wallSpace = WallSpace::None;

    // The line's four positions from MeshController::Instance(), in world space.
    void CreateLine();
    // The colour "_EmissionColor" of the line's material.
    void ChangeLineColor(engine::Color color);

    // The outline's corners of a face in the box's local space; empty for None.
    static std::vector<engine::Vector3> Outline(const MeshController& box, WallSpace face);

  protected:
    void Start() override;
    void Update() override;
};

} // namespace app
