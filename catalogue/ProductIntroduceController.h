#pragma once

#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"

namespace app {

// On the product card's backdrop: a tap closes the card and selects its product again, if it is
// still placed. Hiding the card takes its related-goods strip away.
class ProductIntroduceController : public engine::Component, public engine::IPointerClickHandler {
  public:
    void OnPointerClick(const engine::PointerEventData& eventData) override;

    // The product the card was opened for (the model pool's theFirstProduct) when it is still placed;
    // none otherwise. Also serves the backdrop of the placed-products list.
    static engine::Transform* CardProduct();

  protected:
    void OnDisable() override;
};

} // namespace app
