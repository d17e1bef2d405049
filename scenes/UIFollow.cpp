/*
 * Runs a press-and-drag handle that either turns the room or tilts the camera. Update first
 * recomputes centerPoint and then, while pointerDown holds, lets RotateAround apply the finger's
 * step, so that a turn pivots on the edge where it stands now. The pointer events only switch the
 * visuals and pointerDown through ShowPressed; the movement itself happens in Update. The
 * MeshController is looked up in Start and again wherever it is still null, so the handle may
 * start before it.
 */
#include "scenes/UIFollow.h"

#include "engine/core/Time.h"
#include "engine/math/Matrix4x4.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "scenes/CanvasOverlayEventsController.h"

#include <algorithm>

namespace app {
namespace {

// The first finger's movement of this frame times the frame time; zero without a finger.
engine::Vector2 FingerStep() {
    if (engine::Input::touchCount() == 0) return {0, 0};
    // At 50 frames a second a move of 10 pixels gives 10 * 0.02 = 0.2, which the default speed of
    // 10 turns into 2 degrees.
    return engine::Input::GetTouch(0).deltaPosition * engine::Time::deltaTime();
}

engine::SceneObject* Child(const engine::Component& of, int index) {
    engine::Transform* child = of.transform()->GetChild(index);
    return child ? child->gameObject() : nullptr;
}

} // namespace

void UIFollow::Start() {
    t = MeshController::Instance();
}

void UIFollow::OnDisable() {
    // A handle that is shown again may find its point outside the view, so its next placement has
    // to clamp once more.
    isfirst = true;
}

void UIFollow::Update() {
    CalculateWithSide(side);
    if (pointerDown) RotateAround(side);
}

void UIFollow::CalculateWithSide(WhichSide which) {
    if (!t) t = MeshController::Instance();
    if (!t || !t->g1) return;
    const engine::Transform* floor = t->g1->transform();
    if (which == WhichSide::Center) {
        centerPoint = (floor->TransformPoint(t->v3) + floor->TransformPoint(t->vv3)) * 0.5f;
        center_Axis = floor->TransformPoint(t->v2) - floor->TransformPoint(t->v3);
        return;
    }
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    // The matrix takes the object's own localScale, so a parent's scale does not enter the side
    // points.
    const engine::Matrix4x4 pose =
        engine::Matrix4x4::TRS(floor->position(), floor->rotation(), floor->localScale);
    const bool right = which == WhichSide::Right;
    centerPoint =
        (pose.MultiplyPoint3x4(right ? t->v2 : t->v3) + pose.MultiplyPoint3x4(right ? t->vv2 : t->vv3)) *
        0.5f;
    engine::Vector3 screen = camera->WorldToScreenPoint(centerPoint);
    // Only the first placement clamps, to give the handle a starting position at the border.
    // Afterwards a point that leaves the view sets outofrange and the handle keeps its last
    // position.
    if (isfirst) {
        isfirst = false;
        // The corners are converted at the point's own depth into screen pixels, the unit of the
        // values clamped. In a view from 0 to 1080 a point at x 1300 moves to 1080, the viewport's
        // edge, which counts as inside below.
        const engine::Vector3 low = camera->ViewportToScreenPoint({0, 0, screen.z});
        const engine::Vector3 high = camera->ViewportToScreenPoint({1, 1, screen.z});
        screen.x = std::clamp(screen.x, low.x, high.x);
        screen.y = std::clamp(screen.y, low.y, high.y);
    }
    const engine::Vector3 at = camera->ScreenToViewportPoint(screen);
    outofrange = at.x < 0 || at.x > 1 || at.y < 0 || at.y > 1;
    if (!outofrange) transform()->SetPosition({screen.x, screen.y, 0});
}

void UIFollow::RotateAround(WhichSide which) {
    if (!t) t = MeshController::Instance();
    if (!t) return;
    // Raised in each frame of a press, even while the finger rests.
    t->Changed_HeightOrWidthight.Raise(3);
    const engine::Vector2 step = FingerStep();
    if (which != WhichSide::Center) {
        if (!t->g1) return;
        engine::Transform* room = t->g1->transform()->root();
        room->RotateAround(centerPoint, engine::Vector3::up(), -step.x * speed);
        // The check needs the room in its new pose, so the turn is made first and, if the check
        // reports out of range, taken back by the opposite angle about the same point.
        if (t->CheckCamareOutOfRange())
            room->RotateAround(centerPoint, engine::Vector3::up(), step.x * speed);
        return;
    }
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    engine::Transform* view = camera->transform();
    view->SetEulerAngles(view->eulerAngles() + engine::Vector3{step.y * speed, 0, 0});
    // Recolours on the first step of a press and when the sign flips: 0.3 then 0.1 keeps arrow 0,
    // a following -0.2 switches to arrow 1. A step of 0 leaves the colours alone.
    if (step.y != 0 && (cur_delt_Y == 0 || (cur_delt_Y > 0) != (step.y > 0))) {
        cur_delt_Y = step.y;
        ColourArrows(step.y > 0 ? 0 : 1);
    }
    // Angles read back as 0..360: a tilt of -50 appears as 310 and is set to -45, a tilt of 50 is
    // set to 45. Either clamp also sets the other two angles to 0.
    const float x = view->eulerAngles().x;
    if (x > kTiltLimit && x < 180)
        view->SetEulerAngles({kTiltLimit, 0, 0});
    else if (x > 180 && x < 360 - kTiltLimit)
        view->SetEulerAngles({-kTiltLimit, 0, 0});
    if (!panel_slider) return;
    auto* slider = panel_slider->GetComponentInChildren<engine::Slider>(true);
    if (!slider) return;
    // Read again because the clamp may have changed it: after -45 it is 315, and the slider shows
    // 360 - 315 = 45.
    const float tilt = view->eulerAngles().x;
    // Upward tilts read 315..360: the slider runs the other way and shows them as 0..45.
    const bool upwards = tilt > 180;
    const auto direction =
        upwards ? engine::Slider::Direction::TopToBottom : engine::Slider::Direction::BottomToTop;
    if (slider->direction() != direction) slider->SetDirection(direction);
    slider->SetValue(upwards ? 360 - tilt : tilt);
}

// Child 0 of the arrows is the finger moving up, child 1 down; -1 leaves both white.
void UIFollow::ColourArrows(int active) const {
    engine::SceneObject* arrows = Child(*this, 0);
    if (!arrows) return;
    for (int i = 0; i < 2; ++i) {
        engine::Transform* arrow = arrows->transform()->GetChild(i);
        auto* image = arrow ? arrow->gameObject()->GetComponent<engine::Image>() : nullptr;
        if (image) image->color = i == active ? kArrowActive : engine::Color::white();
    }
}

void UIFollow::OnPointerDown(const engine::PointerEventData&) {
    ShowPressed(true);
}

void UIFollow::OnPointerUp(const engine::PointerEventData&) {
    ShowPressed(false);
}

void UIFollow::ShowPressed(bool pressed) {
    if (panel_slider) {
        panel_slider->SetActive(pressed);
        if (auto* image = gameObject()->GetComponent<engine::Image>()) image->SetEnabled(!pressed);
        if (engine::SceneObject* arrows = Child(*this, 0)) arrows->SetActive(pressed);
        if (!pressed) {
            // With 0 stored, the first step of the next press colours an arrow whatever its
            // direction.
            cur_delt_Y = 0;
            ColourArrows(-1);
        }
    }
    pointerDown = pressed;
    if (!t) t = MeshController::Instance();
    if (t) t->b = !pressed;
    if (engine::Transform* parent = transform()->parent()) {
        for (int i = 0; i < parent->childCount(); ++i) {
            engine::SceneObject* sibling = parent->GetChild(i)->gameObject();
            // A press leaves siblings of the handle's own name visible; a release activates all
            // the others, whatever their state was before the press.
            if (sibling != gameObject() && (!pressed || sibling->name != gameObject()->name))
                sibling->SetActive(!pressed);
        }
        const engine::Transform* grandparent = parent->parent();
        const auto* overlay =
            grandparent ? grandparent->GetComponent<CanvasOverlayEventsController>() : nullptr;
        if (overlay && overlay->panal_StepOne) overlay->panal_StepOne->SetActive(!pressed);
    }
    if (side != WhichSide::Center)
        if (engine::SceneObject* held = Child(*this, 1)) held->SetActive(pressed);
}

} // namespace app
