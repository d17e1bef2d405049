#pragma once

#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"

namespace app {

// On a panel's backdrop: a tap closes the product card and the panel, brings the floating buttons
// back and selects the card's product again, if it is still placed.
class DesdroyProductList : public engine::Component, public engine::IPointerClickHandler {
  public:
    void OnPointerClick(const engine::PointerEventData& eventData) override;
};

} // namespace app
