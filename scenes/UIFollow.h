#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/ui/EventSystem.h"
#include "scenes/MeshController.h"

namespace app {

enum class WhichSide { Right = 0, Left = 1, Center = 2 };

// A press-and-drag handle of the room set-up. The right and left handles follow the far wall's
// vertical edges on screen and turn the room about that edge; the centre handle tilts the camera
// within 45 degrees either way and shows the tilt on a slider.
class UIFollow : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler {
  public:
    bool pointerDown = false;
    // The world point followed (right, left), or the far-left edge's midpoint (centre).
    engine::Vector3 centerPoint;
    engine::Ref<MeshController> t;
    // Degrees per pixel of finger movement and second of frame time.
    float speed = 10;
    WhichSide side = WhichSide::Right;
    // Carries the slider that shows the camera tilt; optional.
    engine::Ref<engine::SceneObject> panel_slider;
    engine::Vector3 screen_point; // not used
    // The far wall's bottom edge, from its left to its right corner (centre).
    engine::Vector3 center_Axis;
    // The tilt step that last coloured the arrows; 0 when none.
    float cur_delt_Y = 0;
    // The followed point is outside the camera's viewport: the handle was left where it was.
    bool outofrange = false;
    // The next placement clamps the point into the viewport.
    bool isfirst = true;

    static constexpr float kTiltLimit = 45;
    static constexpr engine::Color kArrowActive{0.25f, 0.62f, 1};

    // Places the handle over its point (right, left) or takes the centre's point and axis.
    void CalculateWithSide(WhichSide side);
    // One frame of turning or tilting by the first finger's movement.
    void RotateAround(WhichSide side);

    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;

  protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

  private:
    void ShowPressed(bool pressed);
    void ColourArrows(int active) const;
};

} // namespace app
