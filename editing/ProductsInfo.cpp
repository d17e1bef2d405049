/*
 * Guards a placed product while its description is awaited and settles its height on other
 * products. BeginTimer starts the wait, and either StopTimer or Overtime ends it; both destroy the
 * timer object and clear the field. After a timeout the product stays until the warning is closed,
 * then it is deselected, unlisted and destroyed, and ShowReplaced brings back what it was to
 * replace.
 */
#include "editing/ProductsInfo.h"

#include "editing/HighControllerSlider.h"
#include "editing/ProductsController.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "shell/SessionHub.h"
#include "shell/SimpleTimer.h"
#include "shell/UIRoot.h"
#include "shell/WarningPanel.h"

#include <algorithm>

namespace app {

void ProductsInfo::Start() {
    NetInterface = Interface::Create();
}

void ProductsInfo::BeginTimer() {
    SimpleTimer* created = SimpleTimer::Create();
    timer = created;
    // The timer is an object of its own, so the callback checks that the product still exists when
    // it fires.
    const engine::Ref<ProductsInfo> self(this);
    created->SetEvent([self] {
        if (self) self->Overtime();
    });
    created->Begin(kDescriptionSeconds);
}

void ProductsInfo::StopTimer() {
    if (!timer) return;
    timer->Stop();
    engine::Destroy(timer->gameObject());
    timer = nullptr;
}

void ProductsInfo::Overtime() {
    isovertime = true;
    if (timer) engine::Destroy(timer->gameObject());
    timer = nullptr;
    HttpLoadBean entry;
    entry.name = "GetProductInfo";
    entry.loadingtime = "-1";
    entry.id = productItemData ? productItemData->id : std::string();
    entry.WriteLog();
    UIRoot* root = UIRoot::Instance();
    // The warning can stay open while the product is destroyed by other means, so its callback
    // holds a Ref and tests it.
    const engine::Ref<engine::Transform> product(transform());
    WarningPanel::Show(SessionHub::Language("loadmodelovertime"), root ? root->transform() : nullptr,
                       [product] {
                           if (!product) return;
                           if (ProductsController* controller = ProductsController::Instance()) {
                               if (controller->CurrentProduct() == product.get())
                                   controller->SetCurrentProduct(nullptr);
                               controller->RemoveProduct(product.get());
                           }
                           // The record is reached through the product, so this has to come before
                           // the Destroy below.
                           if (auto* info = product->gameObject()->GetComponent<ProductsInfo>();
                               info && info->productItemData)
                               ShowReplaced(*info->productItemData);
                           engine::Destroy(product->gameObject());
                       });
}

void ProductsInfo::ShowReplaced(ProductItemData& record) {
    // An addsource of 2 marks a replacement. The pointer is read before both fields are cleared,
    // so a second call finds nothing to bring back.
    engine::Transform* old = record.addsource == 2 ? record.replaceproduct.get() : nullptr;
    record.replaceproduct = nullptr;
    if (record.addsource == 2) record.addsource = 0;
    if (!old) return;
    old->gameObject()->SetActive(true);
    ProductsController* controller = ProductsController::Instance();
    // The old product may be listed already, and a second entry would break the list's one entry
    // per product.
    if (controller && std::none_of(controller->products.begin(), controller->products.end(),
                                   [old](const engine::Ref<engine::Transform>& p) { return p == old; }))
        controller->products.emplace_back(old);
}

void ProductsInfo::OnTriggerEnter(engine::Collider* other) {
    if (!other || !productItemData || !productItemData->isontables) return;
    const auto* below = other->GetComponent<ProductsInfo>();
    const auto* box = dynamic_cast<const engine::BoxCollider*>(other);
    if (!below || !below->productItemData || below->productItemData->productsType() != 0 || !box) return;
    ProductsController* controller = ProductsController::Instance();
    if (!controller || !controller->highControllerSlider || controller->CurrentProduct() != transform())
        return;
    // The collider's height is in model metres: at the product's Scale percentage this is its height
    // in cm.
    const ProductItemData& base = *below->productItemData;
    // With base.High 10, a collider 0.75 high and Scale 80, this gives 10 + 60 = 70; a fraction of
    // a centimetre is cut off.
    productItemData->High = base.High + static_cast<int>(box->size.y * static_cast<float>(base.Scale));
    controller->highControllerSlider->SetSliderValue(productItemData->High);
}

void ProductsInfo::OnDestroy() {
    // Covers every way the product can be destroyed; after Overtime's callback it is already off
    // the list.
    if (ProductsController* controller = ProductsController::Instance())
        controller->RemoveProduct(transform());
}

} // namespace app
