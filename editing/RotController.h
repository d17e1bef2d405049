#pragma once

#include "editing/RotAndHighController.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"

namespace app {

// The rotation ring around the selected floor or ceiling product's base: dragged sideways it turns
// the product about its vertical axis, and each finished drag is one undo record. Its arrow faces
// the camera's side; seen almost edge-on the ring shows an upright arrow and a tall collider, so
// that it can still be pressed.
class RotController : public RotAndHighController<RotController> {
  public:
    // The arrows' tints while idle and while pressed.
    static constexpr engine::Color kIdleTint{0.11f, 0.88f, 0.97f, 1};
    static constexpr engine::Color kPressedTint{0.34f, 1, 1, 1};

    // The ring, made from "Prefabs/Tube001" at the scene root on first use, its template scale kept
    // as originscale; none when the template cannot be built.
    static RotController* Instance();
    // Stands the ring at the product's bottom, sized for the main camera's distance and field of
    // view, so that it looks about as large wherever the product is.
    static Action Placing(engine::Transform* product);

    // Press test mask; set by the template.
    engine::LayerMask layer;
    // The selection, whatever its kind: set on every selection change.
    engine::Ref<engine::Transform> target;
    // The arrow now shown.
    engine::Ref<engine::SceneObject> jiantou;
    // A drag that began on the ring goes on.
    bool pointerDown = false;
    engine::Vector3 originscale = engine::Vector3::one();
    // The product's world rotation at the last press.
    engine::Quaternion oldrot = engine::Quaternion::identity();

    void InitPosition(bool visiable, const Action& action) override;
    void ExecuteFollowFunction() override;

    // Picks the arrow and the collider height for the camera's view and turns the ring towards it.
    void ChooseJiantou();
    // A press on the ring pauses taps and moves of products and starts a drag.
    void PointerDown();
    // Turns the product and the arrows about the up axis by speed degrees.
    void Pointer(float speed);
    // Ends a drag (or a press beside the ring): taps and moves allowed again, the arrows untinted.
    void PonterUp();

  protected:
    void Update() override;
    void OnDisable() override;

  private:
    // A finished drag of a loaded product is recorded; then PonterUp.
    void Release();
    void Tint(engine::Color color);
};

} // namespace app
