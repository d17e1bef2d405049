/*
 * Carries a placed product's data back into the catalogue by two paths that Bind attaches to the
 * controller. Button_Replace copies the selected product's class and brand into
 * ProductCategoryManager and ProductPanelData, then creates the panel or shows the kept one.
 * RecommendOnButtonClick opens the related-goods strip and registers OnRelatedProduct for the
 * pick, which puts a placeholder beside the card's product and requests a description; the reply
 * stops the timer and hands the record to the model pool.
 */
#include "catalogue/ProductHandOff.h"

#include "catalogue/ProductItem.h"
#include "catalogue/RelatedGoods.h"
#include "editing/ProductsInfo.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "models/ModelPool.h"
#include "session/ProductCategoryManager.h"
#include "session/ProductPanelData.h"
#include "session/ResourceTool.h"
#include "shell/EventManager.h"
#include "shell/UIRoot.h"

#include <memory>

namespace app {
namespace {

// The app's own brand has no brand filter: its products open the catalogue on every brand.
constexpr std::string_view kOwnBrand = "Lumora";

engine::Transform* Centre() {
    UIRoot* root = UIRoot::Instance();
    return root ? root->Center.get() : nullptr;
}

} // namespace

void ProductHandOff::Bind(ProductsController& controller, PanelSlot productPanel) {
    const engine::Ref<ProductsController> self(&controller);
    if (controller.button_Replace && productPanel)
        controller.button_Replace->onClick.Add([self, productPanel] {
            // The slot is called at the tap, not at binding, so the panel reference in force at
            // that moment is used.
            if (self) Button_Replace(*self, productPanel());
        });
    controller.RecommendOnButtonClick = [self] {
        return self ? RecommendOnButtonClick(*self) : ProductsController::RelatedStrip{};
    };
}

void ProductHandOff::Button_Replace(ProductsController& controller, engine::Ref<ProductPanel>& productPanel) {
    engine::Transform* product = controller.CurrentProduct();
    const auto* info = product ? product->GetComponent<ProductsInfo>() : nullptr;
    if (!info || !info->productItemData) return;
    const ProductItemData& record = *info->productItemData;
    ProductCategoryManager& filters = ProductCategoryManager::Instance();
    ProductPanelData& query = ProductPanelData::Instance();
    // The module is derived from the product's class, not from the tab last used in the catalogue.
    const std::string module = filters.BelongTowhich(record.third_classify);
    filters.Module(module);
    query.Module(module);
    const std::string brand = record.brand_id == kOwnBrand ? std::string() : record.brand_id;
    const std::string& function = record.third_classify;
    // A search word or life style left from earlier use would still narrow the list, so both are
    // emptied along with setting class and brand.
    filters.Search("");
    filters.Function(function);
    filters.Brand(brand);
    filters.LifeStyle("");
    query.ChangeSomeValue(false, "", true, brand, true, function, true, "", false, "");

    // A new panel is made after the query is filled and gets no SomeValueChange call; the kept
    // panel is shown first and then told of the change.
    if (!productPanel) {
        ProductPanel* panel = ProductPanel::Show(Centre(), controller.productItemType);
        if (!panel) return;
        // Written through the reference into the scene's slot, so the next tap finds the panel
        // kept.
        productPanel = panel;
        engine::Transform& placed = *panel->transform();
        placed.localScale = engine::Vector3::one();
        placed.SetAsLastSibling();
        engine::RectTransform& rect = engine::RectTransform::Of(*panel->gameObject());
        rect.SetSizeDelta({0, 0});
        rect.SetAnchoredPosition({0, 0});
        return;
    }
    productPanel->gameObject()->SetActive(true);
    query.SomeValueChange(false, "", true, brand, true, function, true, "", false, "");
}

ProductsController::RelatedStrip ProductHandOff::RecommendOnButtonClick(ProductsController& controller) {
    const ModelPool* pool = ModelPool::Instance();
    engine::Transform* product = pool ? pool->theFirstProduct.get() : nullptr;
    const auto* info = product ? product->GetComponent<ProductsInfo>() : nullptr;
    if (!info || !info->productItemData) return {};
    RelatedGoods* strip =
        RelatedGoods::Show(Centre(), info->productItemData->id, info->productItemData->third_classify);
    if (!strip) return {};
    const engine::Ref<ProductsController> self(&controller);
    EventManager::Instance().RegisterEvent(EventKey::OnRelatedGoodstItemSelect,
                                           [self](const std::any& picked) {
                                               // The pointer form of any_cast yields null for
                                               // another payload type instead of throwing, and
                                               // OnRelatedProduct ignores a null tile.
                                               const auto* tile = std::any_cast<ProductItem*>(&picked);
                                               if (self) OnRelatedProduct(*self, tile ? *tile : nullptr);
                                           });
    return {strip, strip->scrollUp};
}

void ProductHandOff::OnRelatedProduct(ProductsController& controller, ProductItem* tile) {
    if (!tile) return;
    ModelPool* pool = ModelPool::Instance();
    engine::Transform* beside = pool ? pool->theFirstProduct.get() : nullptr;
    if (!beside) {
        engine::Debug::LogError(
            "ProductHandOff: the card's product is gone; the related product is not added");
        return;
    }
    const engine::Vector2 c = controller.GetCirclePoint(0.5f);
    const engine::Vector3 p = beside->position();
    // Scene y moves to the last place and the values grow by 1000: a product at (1, 0, 2) with an
    // offset of (0.5, 0) gives (1500, 2000, 0).
    tile->productItemData.model_Position = engine::Vector3(p.x + c.x, p.z + c.y, p.y) * 1000.0f;
    // One shared record goes to the placeholder and into the reply's callback, which can outlive
    // this call.
    auto added = std::make_shared<ProductItemData>(tile->productItemData.Clone());
    if (engine::Transform* placeholder = pool->CreateBlueBox(added))
        if (auto* info = placeholder->GetComponent<ProductsInfo>()) info->BeginTimer();
    const engine::Ref<ModelPool> queue(pool);
    ResourceTool::Create("getinfo_" + added->id)
        ->GetProductInfo(*added, [queue, added](ProductItemData& filled) {
            // The reply may come late, so the box is looked up again by uid; if it was removed or
            // has timed out, no model is queued.
            if (!queue) return;
            const auto found = queue->TheBlueBox.find(added->uid);
            auto* info = found != queue->TheBlueBox.end() && found->second
                             ? found->second->GetComponent<ProductsInfo>()
                             : nullptr;
            if (!info || info->isovertime) return;
            info->StopTimer();
            *added = filled;
            queue->AddDaata(added);
        });
    // Done at once, without waiting for the description.
    if (controller.relatedGoods) engine::Destroy(controller.relatedGoods->gameObject());
    controller.relatedGoods = nullptr;
}

} // namespace app
