/*
 * Turns touches into motion of the object this component sits on, while Activate is set. One
 * moving finger shifts it, two fingers turn it, and the two-finger case carries the last finger
 * positions from frame to frame in oldTouch1 and oldTouch2.
 */
#include "ar/FingerTouchAR.h"

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"

namespace app {

void FingerTouchAR::OnEnable() {
    camera = engine::Ref<engine::Camera>(engine::Camera::main());
}

void FingerTouchAR::Update() {
    if (!Activate) return;
    const int touches = engine::Input::touchCount();
    if (touches == 1) {
        const engine::Touch touch = engine::Input::GetTouch(0);
        if (touch.phase != engine::TouchPhase::Moved || !camera) return;
        const float yaw = camera->transform()->eulerAngles().y;
        // Only the camera's yaw is applied, so its tilt adds no height: a drag up the screen moves
        // the object along the floor.
        const engine::Vector3 move = engine::Quaternion::Euler(0, yaw, 0) *
                                     engine::Vector3{touch.deltaPosition.x, 0, touch.deltaPosition.y};
        transform()->SetPosition(transform()->position() + move * moveSpeed);
    } else if (touches >= 2) {
        const engine::Touch first = engine::Input::GetTouch(0);
        const engine::Touch second = engine::Input::GetTouch(1);
        if (second.phase != engine::TouchPhase::Began) {
            const float spread =
                (first.position - second.position).magnitude() - (oldTouch1 - oldTouch2).magnitude();
            transform()->SetRotation(transform()->rotation() *
                                     engine::Quaternion::Euler(0, spread * RotSpeed, 0));
        }
        // Stored even in the frame the second finger lands, which gives the next frame its
        // baseline. A gap growing from 200 to 260 then turns by 60 * 0.1 = 6.
        oldTouch1 = first.position;
        oldTouch2 = second.position;
    }
}

void ARUIController::Update() {
    if (engine::Camera* main = engine::Camera::main()) transform()->LookAt(*main->transform());
}

} // namespace app
