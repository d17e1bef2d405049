#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Text.h"

namespace app {

// Orbits its camera around Target with the right mouse button and zooms with the wheel, with
// damping, within distance and pitch limits. Without a target it does nothing but log its angles.
class CameraRotateContrller : public engine::Component {
  public:
    enum class MouseButton { MouseButton_Left = 0, MouseButton_Right = 1, MouseButton_Midle = 2 };

    engine::Ref<engine::SceneObject> Target;
    float Distance = 5;
    float SpeedX = 240;
    float SpeedY = 120;
    float MinLimitY = -180;
    float MaxLimitY = 180;
    // Yaw and pitch, degrees.
    float mX = 0;
    float mY = 0;
    float MaxDistance = 10;
    float MinDistance = 1.5f;
    float ZoomSpeed = 2;
    bool isNeedDamping = true;
    float Damping = 10;
    // All four components 0 until the first drag.
    engine::Quaternion mRotation{0, 0, 0, 0};
    float MoveSpeed = 5;                   // not read
    engine::Vector3 mScreenPoint, mOffset; // not read
    // Scene-set: shows the host's texture path.
    engine::Ref<engine::Text> tex;

    // Into -360..360, then clamped to the limits.
    static float ClampAngle(float angle, float min, float max);

  protected:
    void Start() override;
    void LateUpdate() override;
};

} // namespace app
