/*
 * Brackets a press of the height handle: the press notes the value and sets down, which lets the
 * widget scroll, and the release clears it and records the change. Start must have found the
 * widget on the parent, otherwise both events are ignored.
 */
#include "editing/HighSliderPointDownUp.h"

#include "editing/EditRecords.h"
#include "editing/HighControllerSlider.h"
#include "editing/ProductsController.h"
#include "engine/core/SceneObject.h"

namespace app {

void HighSliderPointDownUp::Start() {
    if (engine::Transform* parent = transform()->parent())
        highControllerSlider = parent->GetComponent<HighControllerSlider>();
}

// Dereferences the widget without a test, so callers check it first.
void HighSliderPointDownUp::ShowArrows(bool shown) const {
    if (!highControllerSlider->showArrows) return;
    for (const engine::Ref<engine::Image>& arrow :
         {highControllerSlider->Image_Down, highControllerSlider->Image_Up})
        if (arrow) arrow->gameObject()->SetActive(shown);
}

void HighSliderPointDownUp::OnPointerDown(const engine::PointerEventData&) {
    HighControllerSlider* widget = highControllerSlider.get();
    if (!widget) return;
    // ProductsController listens here and clears its execute flag, so the touch does not also move
    // or pick a product.
    widget->pointdownAction.Raise();
    ShowArrows(true);
    oldval = widget->_Value();
    widget->down = true;
}

void HighSliderPointDownUp::OnPointerUp(const engine::PointerEventData&) {
    HighControllerSlider* widget = highControllerSlider.get();
    if (!widget) return;
    widget->pointupAction.Raise();
    ShowArrows(false);
    const ProductsController* controller = ProductsController::Instance();
    engine::Transform* selected = controller ? controller->CurrentProduct() : nullptr;
    // Without a press seen before, oldval would belong to an earlier touch.
    if (widget->down && selected && !ProductsController::IsLoading(*selected))
        RecordHighChange(selected, oldval, widget->_Value());
    widget->down = false;
}

} // namespace app
