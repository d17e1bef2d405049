#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/LayerMask.h"
#include "engine/ui/EventSystem.h"

namespace app {

class ProductsController;

// On a background element the scene may give it: releasing a short press there, with no product
// under the release point, deselects without a record. A one-finger drag makes the press long.
class CancelCurrentProduct : public engine::Component,
                             public engine::IPointerDownHandler,
                             public engine::IPointerUpHandler {
  public:
    static constexpr float kShortPressSeconds = 0.5f;
    static constexpr float kRayDistance = 50;

    // Scene-set: the controller whose selection goes, and the products' layers.
    engine::Ref<ProductsController> productsController;
    engine::LayerMask objectLayer;
    // Seconds since the press.
    float ClickTime = 0;

    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;

  protected:
    void Update() override;
};

} // namespace app
