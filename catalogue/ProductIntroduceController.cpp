/*
 * Closes the product card on a tap and puts the selection back on the card's product.
 * OnPointerClick restores the selection through CardProduct, stops the card downloads of whatever
 * product is then current, and hides the parent object; OnDisable destroys the related-goods
 * strip.
 */
#include "catalogue/ProductIntroduceController.h"

#include "editing/ProductsController.h"
#include "editing/ProductsInfo.h"
#include "engine/core/SceneObject.h"
#include "models/ModelPool.h"

namespace app {

engine::Transform* ProductIntroduceController::CardProduct() {
    const ModelPool* pool = ModelPool::Instance();
    const ProductsController* controller = ProductsController::Instance();
    engine::Transform* product = pool ? pool->theFirstProduct.get() : nullptr;
    // A product deleted or replaced while the card was open is no selection to come back to.
    return controller && controller->IsPlaced(product) ? product : nullptr;
}

void ProductIntroduceController::OnPointerClick(const engine::PointerEventData&) {
    if (ProductsController* controller = ProductsController::Instance()) {
        if (engine::Transform* product = CardProduct()) controller->SetCurrentProduct(product);
        // Read after the selection is restored, so it is the card's product when that is still
        // placed, and otherwise the one already selected, if any.
        if (engine::Transform* current = controller->CurrentProduct())
            if (auto* info = current->GetComponent<ProductsInfo>()) info->StopCardDownloads();
    }
    if (engine::Transform* card = transform()->parent()) card->gameObject()->SetActive(false);
}

void ProductIntroduceController::OnDisable() {
    ProductsController* controller = ProductsController::Instance();
    if (controller && controller->relatedGoods) engine::Destroy(controller->relatedGoods->gameObject());
}

} // namespace app
