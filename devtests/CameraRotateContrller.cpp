/*
 * Turns mouse input into a camera pose around the target. Dragging changes the yaw and pitch,
 * which become mRotation; the wheel changes Distance; the position then follows from both. This
 * runs in LateUpdate, and damping eases from the current pose towards the wanted one.
 */
#include "devtests/CameraRotateContrller.h"

#include "devtests/DevText.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/host/HostActivity.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Input.h"

#include <algorithm>

namespace app {

float CameraRotateContrller::ClampAngle(float angle, float min, float max) {
    // Just one turn is added or taken off: 400 becomes 40, while -800 becomes -440 and is left to
    // the clamp.
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return std::clamp(angle, min, max);
}

void CameraRotateContrller::Start() {
    if (tex) {
        engine::host::HostActivity* host = engine::host::Current();
        tex->text = host ? host->GetTexturePath().value_or("") : "";
    }
    const engine::Vector3 angles = transform()->eulerAngles();
    // Starting from the present angles lets the first drag continue from the camera's pose.
    mX = angles.y;
    mY = angles.x;
}

void CameraRotateContrller::LateUpdate() {
    engine::Debug::Log(DevText(transform()->eulerAngles()));
    // Nothing to orbit around.
    if (!Target) return;
    // A frame of 0.016 s at damping 10 covers 0.16 of the way; from 0.1 s on, the cap lands
    // exactly on the goal.
    const float blend = std::min(1.0f, engine::Time::deltaTime() * Damping);
    if (engine::Input::GetMouseButton(static_cast<int>(MouseButton::MouseButton_Right))) {
        mX += engine::Input::GetAxis("Mouse X") * SpeedX * 0.02f;
        mY -= engine::Input::GetAxis("Mouse Y") * SpeedY * 0.02f;
        // Pitch alone is limited; yaw may grow without bound.
        mY = ClampAngle(mY, MinLimitY, MaxLimitY);
        mRotation = engine::Quaternion::Euler({mY, mX, 0});
        transform()->SetRotation(
            isNeedDamping ? engine::Quaternion::Lerp(transform()->rotation(), mRotation, blend) : mRotation);
    }
    Distance -= engine::Input::GetAxis("Mouse ScrollWheel") * ZoomSpeed;
    Distance = std::clamp(Distance, MinDistance, MaxDistance);
    const engine::Vector3 offset(0, 0, -Distance);
    // Before the first drag the rotation is all zeros: the offset goes unrotated.
    const bool turned = mRotation.x != 0 || mRotation.y != 0 || mRotation.z != 0 || mRotation.w != 0;
    const engine::Vector3 wanted = (turned ? mRotation * offset : offset) + Target->transform()->position();
    transform()->SetPosition(isNeedDamping ? engine::Vector3::Lerp(transform()->position(), wanted, blend)
                                           : wanted);
}

} // namespace app
