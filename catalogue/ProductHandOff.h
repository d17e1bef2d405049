#pragma once

#include "catalogue/ProductPanel.h"
#include "editing/ProductsController.h"
#include "engine/core/Ref.h"

#include <functional>

namespace app {

class ProductItem;

// The placed-products controller's two ways back into the catalogue, which sits above room editing:
// the replace button opens the catalogue on the selection's module, class and brand (the choice then
// replaces the selection when the catalogue closes), and the product card's related-goods strip adds
// a picked product beside the card's product.
class ProductHandOff {
  public:
    // Where the scene keeps its one catalogue panel.
    using PanelSlot = std::function<engine::Ref<ProductPanel>&()>;

    // Binds the controller's replace button (not without a panel slot) and gives it the card's strip.
    static void Bind(ProductsController& controller, PanelSlot productPanel);

    // A product is selected: the catalogue's filters are set to it, and the kept panel (made the first
    // time) reloads from page 0.
    static void Button_Replace(ProductsController& controller, engine::Ref<ProductPanel>& productPanel);
    // The strip of the card's product under the UI root's centre, with the pick's listener registered.
    static ProductsController::RelatedStrip RecommendOnButtonClick(ProductsController& controller);
    // The pick: a copy of the tile's product half a unit beside the card's product, with its own uid,
    // placeholder and description timer; its model is queued once the description comes. The strip
    // goes.
    static void OnRelatedProduct(ProductsController& controller, ProductItem* tile);
};

} // namespace app
