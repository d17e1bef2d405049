/*
 * Builds the undo and redo callbacks for each kind of edit and hands them, with the edit's before
 * and after values, to that kind's Init. The callbacks look up ProductsController when they run
 * and share the small helpers above them, which tolerate a null product or an absent controller.
 * Taking a product out means hiding it and removing it from the controller's list, not destroying
 * it, so the opposite callback can show and append the same object. Both steps must precede a
 * selection, because Select accepts only products that are shown and listed.
 */
#include "editing/EditRecords.h"

#include "editing/HighControllerSlider.h"
#include "editing/ProductsController.h"
#include "editing/RevocationBehaviour.h"
#include "engine/core/SceneObject.h"

#include <algorithm>

namespace app {
namespace {

// Null is never listed, even if the list holds an empty reference, so an empty selection matches
// nothing.
bool Listed(const std::vector<engine::Ref<engine::Transform>>& list, const engine::Transform* product) {
    return product &&
           std::any_of(list.begin(), list.end(),
                       [product](const engine::Ref<engine::Transform>& p) { return p == product; });
}

// A placed product: shown and in the controller's list.
bool IsPlaced(const ProductsController& controller, const engine::Transform* product) {
    return product && product->gameObject()->activeSelf() && Listed(controller.products, product);
}

// Selects the product when it is still placed, else nothing.
void Select(engine::Transform* product) {
    ProductsController* controller = ProductsController::Instance();
    if (!controller) return;
    // A product that fails the test clears the selection; the previous one does not stay.
    controller->SetCurrentProduct(IsPlaced(*controller, product) ? product : nullptr);
}

// Sets the product's height while it is still placed.
void SetHigh(engine::Transform* product, int high) {
    ProductsController* controller = ProductsController::Instance();
    if (!controller || !IsPlaced(*controller, product)) return;
    // The slider route needs both a slider and this product as the selection; a selected product
    // without a slider is lifted directly.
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

void Show(engine::Transform* product) {
    if (product) product->gameObject()->SetActive(true);
}

void Hide(engine::Transform* product) {
    if (product) product->gameObject()->SetActive(false);
}

// Adds at the end without looking for an existing entry, so a callback must append only what its
// opposite removed. A restored product does not regain its old place: A appended to [B, C] gives
// [B, C, A].
void Append(engine::Transform* product) {
    if (ProductsController* controller = ProductsController::Instance(); controller && product)
        controller->products.emplace_back(product);
}

void Remove(engine::Transform* product) {
    if (ProductsController* controller = ProductsController::Instance(); controller && product)
        controller->RemoveProduct(product);
}

// A property record's value goes to its own product, and only while that product is placed.
void ApplyToPlaced(const std::function<void(engine::Transform*, int)>& apply, engine::Transform* product,
                   int value) {
    // The test of apply matters because calling an empty std::function throws.
    ProductsController* controller = ProductsController::Instance();
    if (apply && controller && IsPlaced(*controller, product)) apply(product, value);
}

} // namespace

// A null oldProduct is valid: undo then ends with nothing selected. The same holds for newProduct
// and redo.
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

// The flag is captured by value because undo runs after this call has returned. Redo ignores the
// product and clears whatever is selected.
void RecordCancelSelect(engine::Transform* product, bool selectNoneFirst) {
    CancelSelectBehaviour::Init(
        product,
        [selectNoneFirst](engine::Transform* selected) {
            if (selectNoneFirst) SelectNone();
            Select(selected);
        },
        [](engine::Transform*) { SelectNone(); });
}

// Heights are absolute, not differences: for a change from 20 to 50, undo sets 20 and redo sets
// 50, whatever the height is by then.
void RecordHighChange(engine::Transform* product, int oldHigh, int newHigh) {
    HighChangedBehaviour::Init(
        product, oldHigh, newHigh, [](engine::Transform* p, int old, int) { SetHigh(p, old); },
        [](engine::Transform* p, int, int now) { SetHigh(p, now); });
}

void RecordCopy(engine::Transform* copy) {
    CopyBehaviour::Init(
        copy,
        [](engine::Transform* product) {
            Hide(product);
            SelectNone();
            Remove(product);
        },
        [](engine::Transform* product) {
            Show(product);
            Append(product);
        });
}

// Undo clears the whole selection, even when it is another product; redo leaves the selection as
// it finds it.
void RecordCreateNew(engine::Transform* product) {
    CreateNewProductBehaviour::Init(
        product,
        [](engine::Transform* added) {
            SelectNone();
            Hide(added);
            Remove(added);
        },
        [](engine::Transform* added) {
            Show(added);
            Append(added);
        });
}

// Each direction swaps which product is shown and listed, and leaves neither selected. The one
// coming back goes to the end of the list, not into the other's slot.
void RecordReplace(engine::Transform* oldProduct, engine::Transform* newProduct) {
    ReplaceBehaviour::Init(
        oldProduct, newProduct,
        [](engine::Transform* old, engine::Transform* now) {
            SelectNone();
            Show(old);
            Hide(now);
            Remove(now);
            Append(old);
        },
        [](engine::Transform* old, engine::Transform* now) {
            SelectNone();
            Hide(old);
            Show(now);
            Remove(old);
            Append(now);
        });
}

// Needs only that the product still exists: unlike height and scale, a rotation is also written to
// a hidden or unlisted product, and the selection is untouched.
void RecordRotate(engine::Transform* product, engine::Quaternion oldrot, engine::Quaternion newrot) {
    RotateBehaviour::Init(
        product, oldrot, newrot,
        [](engine::Transform* turned, engine::Quaternion before, engine::Quaternion) {
            if (turned) turned->SetRotation(before);
        },
        [](engine::Transform* turned, engine::Quaternion, engine::Quaternion after) {
            if (turned) turned->SetRotation(after);
        });
}

void RecordScaleChange(engine::Transform* product, int oldScale, int newScale, std::string description,
                       std::function<void(engine::Transform* product, int value)> apply) {
    // Both callbacks keep their own copy of apply, since they outlive this call. For a change from
    // 100 to 150, undo passes 100 to it and redo 150.
    ScaleChangedBehaviour::Init(
        product, oldScale, newScale,
        [apply](engine::Transform* changed, int before, int) { ApplyToPlaced(apply, changed, before); },
        [apply](engine::Transform* changed, int, int after) { ApplyToPlaced(apply, changed, after); },
        std::move(description));
}

// The position is written even to a product no longer placed, but Select then refuses it and the
// selection ends empty.
void RecordMove(engine::Transform* product, engine::Vector3 oldPosition, engine::Vector3 newPosition) {
    MoveProductBehaviour::Init(
        product, oldPosition, newPosition,
        [](engine::Transform* moved, engine::Vector3 before, engine::Vector3) {
            if (moved) moved->SetPosition(before);
            SelectNone();
            Select(moved);
        },
        [](engine::Transform* moved, engine::Vector3, engine::Vector3 after) {
            if (moved) moved->SetPosition(after);
            SelectNone();
            Select(moved);
        });
}

void RecordDeleteAll(std::vector<engine::Ref<engine::Transform>> products) {
    DeleteAllBehaviour::Init(
        std::move(products),
        [](const std::vector<engine::Ref<engine::Transform>>& deleted) {
            // Products return in recorded order behind those placed since: with D in the list, A
            // and B come back as [D, A, B]. Nothing is selected, and empty references are skipped
            // by the helpers.
            for (const engine::Ref<engine::Transform>& product : deleted) {
                Show(product.get());
                Append(product.get());
            }
        },
        [](const std::vector<engine::Ref<engine::Transform>>& deleted) {
            // Like delete all itself, leave no hidden product selected; products placed since stay.
            const ProductsController* controller = ProductsController::Instance();
            if (controller && Listed(deleted, controller->CurrentProduct())) SelectNone();
            for (const engine::Ref<engine::Transform>& product : deleted) {
                Hide(product.get());
                Remove(product.get());
            }
        });
}

void RecordDelete(engine::Transform* product) {
    DeleteBehaviour::Init(
        product,
        [](engine::Transform* deleted) {
            // Listed again before it is selected, so that it counts as placed.
            Show(deleted);
            Append(deleted);
            SelectNone();
            Select(deleted);
        },
        [](engine::Transform* deleted) {
            // Redo drops any selection, even of another product, whereas redo of delete all keeps
            // one outside its own list.
            Hide(deleted);
            SelectNone();
            Remove(deleted);
        });
}

} // namespace app
