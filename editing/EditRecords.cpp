#include "editing/EditRecords.h"

#include "editing/HighControllerSlider.h"
#include "editing/ProductsController.h"
#include "editing/RevocationBehaviour.h"
#include "engine/core/SceneObject.h"

#include <algorithm>

namespace app {
namespace {

// A placed product: shown and in the controller's list.
bool IsPlaced(const ProductsController& controller, const engine::Transform* product) {
    return product && product->gameObject()->activeSelf() &&
           std::any_of(controller.products.begin(), controller.products.end(),
                       [product](const engine::Ref<engine::Transform>& p) { return p.get() == product; });
}

// Selects the product when it is still placed, else nothing.
void Select(engine::Transform* product) {
    ProductsController* controller = ProductsController::Instance();
    if (!controller) return;
    controller->SetCurrentProduct(IsPlaced(*controller, product) ? product : nullptr);
}

// Sets the product's height while it is still placed.
void SetHigh(engine::Transform* product, int high) {
    ProductsController* controller = ProductsController::Instance();
    if (!controller || !IsPlaced(*controller, product)) return;
    if (HighControllerSlider* slider = controller->highControllerSlider.get();
        slider && controller->CurrentProduct() == product)
        slider->SetSliderValue(high);
    else
        controller->LiftProduct(*product, high);
}

void SelectNone() {
    if (ProductsController* controller = ProductsController::Instance())
        controller->SetCurrentProduct(nullptr);
}

} // namespace

void RecordSelect(engine::Transform* oldProduct, engine::Transform* newProduct) {
    SelectBehaviour::Init(
        oldProduct, newProduct,
        [](engine::Transform* old, engine::Transform*) {
            SelectNone();
            Select(old);
        },
        [](engine::Transform*, engine::Transform* now) {
            SelectNone();
            Select(now);
        });
}

void RecordCancelSelect(engine::Transform* product, bool selectNoneFirst) {
    CancelSelectBehaviour::Init(
        product,
        [selectNoneFirst](engine::Transform* selected) {
            if (selectNoneFirst) SelectNone();
            Select(selected);
        },
        [](engine::Transform*) { SelectNone(); });
}

void RecordHighChange(engine::Transform* product, int oldHigh, int newHigh) {
    HighChangedBehaviour::Init(
        product, oldHigh, newHigh, [](engine::Transform* p, int old, int) { SetHigh(p, old); },
        [](engine::Transform* p, int, int now) { SetHigh(p, now); });
}

} // namespace app
