#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
}

namespace app {

// Moves its object with one finger (along the floor, as the camera faces) and turns it about its
// own vertical axis as two fingers spread or close.
class FingerTouchAR : public engine::Component {
  public:
    bool Activate = false;
    float moveSpeed = 0.1f;
    float RotSpeed = 0.1f;
    engine::Vector2 oldTouch1;
    engine::Vector2 oldTouch2;

  protected:
    void OnEnable() override;
    void Update() override;

  private:
    engine::Ref<engine::Camera> camera;
};

// Turns its object, a label, to face the main camera.
class ARUIController : public engine::Component {
  public:
    engine::Ref<engine::Transform> target;
    engine::Vector3 offset;
    float speed = 0;
    float floor_High = 0;

  protected:
    void Update() override;
};

} // namespace app
