/*
 * Turns one finger's touch into a stick axis and raises the events around it. Update works in two
 * states told apart by finger_: while it is empty, a touch that began inside the rectangle is
 * looked for; while it is set, that finger is followed by its id. Lifting, hiding and disabling
 * all end the hold through Release.
 */
#include "engine/gestures/Joystick.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine::gestures {
namespace {

std::optional<Touch> TouchOf(int fingerId) {
    for (int i = 0; i < Input::touchCount(); ++i)
        if (const Touch touch = Input::GetTouch(i); touch.fingerId == fingerId) return touch;
    return std::nullopt;
}

} // namespace

void Joystick::SetVisible(bool visible) {
    visible_ = visible;
    for (Graphic* graphic : gameObject()->GetComponentsInChildren<Graphic>(true))
        graphic->SetEnabled(visible);
    if (!visible) Release();
}

void Joystick::Update() {
    Vector2 local;
    if (held()) {
        const std::optional<Touch> touch = TouchOf(*finger_);
        // Began again: the finger lifted and touched anew within the frame.
        if (!touch || touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled ||
            touch->phase == TouchPhase::Began) {
            Release();
            return;
        }
        // When the point cannot be converted, the hold goes on and this frame raises no move.
        if (Local(touch->position, local)) move.Raise(AxisAt(local));
        return;
    }
    if (!visible_) return;
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch touch = Input::GetTouch(i);
        if (touch.phase != TouchPhase::Began || !Local(touch.position, local) ||
            !RectTransform::Of(*gameObject()).rect().Contains(local))
            continue;
        finger_ = touch.fingerId;
        touchStart.Raise();
        move.Raise(AxisAt(local));
        return;
    }
}

void Joystick::OnDisable() {
    Release();
}

bool Joystick::Local(Vector2 screenPoint, Vector2& local) const {
    return RectTransform::ScreenPointToLocalPointInRectangle(RectTransform::Of(*gameObject()), screenPoint,
                                                             local);
}

Vector2 Joystick::AxisAt(Vector2 local) const {
    const Rect rect = RectTransform::Of(*gameObject()).rect();
    const float radius = std::min(rect.width, rect.height) / 2;
    if (radius <= 0) return {};
    // In a 200 x 100 rectangle the radius is 50: a finger 30 right of and 40 above the centre
    // gives (0.6, 0.8), and one 100 to the right gives (2, 0), cut to (1, 0).
    const Vector2 axis = (local - rect.center()) / radius;
    return axis.sqrMagnitude() > 1 ? axis.normalized() : axis;
}

void Joystick::Release() {
    // Without a hold nothing is raised, so hiding and then disabling gives one touchUp.
    if (!held()) return;
    finger_.reset();
    touchUp.Raise();
}

} // namespace engine::gestures
