#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/physics/LayerMask.h"

namespace app {

class ProductsController;

// Edits placed products with raw touches, beside the gesture handling of the ProductsController on
// the same object: a touch on a product selects it with a flashing outline, one finger drags it,
// two fingers decide once between uniform scaling and turning about up, and a quick tap on empty
// space deselects. Nothing is recorded for undo.
class ObjectMoveAndRotAndScale : public engine::Component {
  public:
    // Scene-set: placed products; wallLayer is not read.
    engine::LayerMask objectLayer;
    engine::LayerMask wallLayer;

    engine::Ref<engine::Transform> m_ControllerObject;
    float m_OneClickTime = 0;
    // The last single-touch ray hit a product.
    bool haveResult = false;
    // Two-finger state: b a two-finger touch is on, bb it has decided, i 0 none, 1 scale, 2 turn.
    bool b = false;
    bool bb = false;
    int i = 0;
    engine::Vector2 referenceFingers;
    engine::Vector2 currentFingers;
    // The product's uniform Scale at the decision, as a factor.
    float scl = 1;

  protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    ProductsController* Controller() const;
    void SelectUnderTouch(engine::Vector2 screenPoint);
    void Flash(bool on) const;
    void TwoFingerStep();
    void ScaleBy(float widening);

    engine::Event<engine::Transform*>::Id selectionHandler_ = 0;
};

} // namespace app
