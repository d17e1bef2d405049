/*
 * One tap hides the product card, destroys the parent panel and restores the floating buttons and
 * selection. Steps are guarded separately, so a missing root skips only the buttons.
 */
#include "catalogue/DesdroyProductList.h"

#include "catalogue/ProductIntroduceController.h"
#include "editing/ProductsController.h"
#include "engine/core/SceneObject.h"
#include "shell/UIRoot.h"

namespace app {

void DesdroyProductList::OnPointerClick(const engine::PointerEventData&) {
    ProductsController* controller = ProductsController::Instance();
    if (controller && controller->panal_ProductIntroduce)
        controller->panal_ProductIntroduce->SetActive(false);
    if (engine::Transform* panel = transform()->parent()) engine::Destroy(panel->gameObject());
    if (UIRoot* root = UIRoot::Instance()) root->SetXuanfuAnNiuShow(true);
    // A null product leaves the controller's current selection as it is.
    if (engine::Transform* product = ProductIntroduceController::CardProduct(); product && controller)
        controller->SetCurrentProduct(product);
}

} // namespace app
