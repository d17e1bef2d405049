#include "editing/ProductsController.h"

#include "editing/ProductHighlightingController.h"
#include "editing/ProductsInfo.h"
#include "engine/physics/Rigidbody.h"

namespace app {
namespace {

// Selected products move under physics and show their outline; the others stay put, unmarked.
void MarkSelected(engine::Transform& product, bool selected) {
    if (auto* body = product.GetComponent<engine::Rigidbody>()) body->isKinematic = !selected;
    if (auto* outline = product.GetComponent<ProductHighlightingController>())
        selected ? outline->HighlightingOn() : outline->HighlightingOff();
}

} // namespace

void ProductsController::Awake() {
    s_instance = this;
}

void ProductsController::SetCurrentProduct(engine::Transform* value) {
    wallproduct_gameobject = nullptr;
    adsorb = false;
    engine::Transform* previous = currentProduct.get();
    if (previous) MarkSelected(*previous, false);
    beforeProduct = previous;
    currentProduct = value;
    // Only a product that is left goes: destroying the one just selected would leave a dead selection.
    if (previous && previous != value) {
        if (auto* info = previous->GetComponent<ProductsInfo>(); info && info->badModel)
            engine::Destroy(previous->gameObject());
    }
    if (value) MarkSelected(*value, true);
    callback_currentProduct.Raise(value);
}

void ProductsController::RemoveProduct(const engine::Transform* product) {
    std::erase_if(products, [product](const engine::Ref<engine::Transform>& entry) {
        return !entry || entry.get() == product;
    });
}

} // namespace app
