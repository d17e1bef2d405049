#include "catalogue/ProductPanel.h"

#include "engine/core/Debug.h"
#include "session/Interface.h"
#include "shell/ExtensionMethods.h"

namespace app {

void ProductPanel::Init() {
    ProductPanelData::Instance().OnValueChange =
        [panel = engine::Ref<ProductPanel>(this)](CategoryType type, const std::string& value) {
            if (panel) panel->OnMtoggleChange(type, value);
        };
}

void ProductPanel::Start() {
    InitOnePageiItem();
}

void ProductPanel::OnDisable() {
    if (!waiting_) return;
    waiting_ = false;
    finishOnePage = true;
}

void ProductPanel::OnMtoggleChange(CategoryType, const std::string&) {
    ToTop();
    for (const engine::Ref<engine::SceneObject>& tile : productList)
        if (tile) engine::Destroy(tile.get());
    productList.clear();
    InitOnePageiItem();
}

void ProductPanel::ToTop() {
    if (!ScrollRect_Product) return;
    ScrollRect_Product->StopMovement();
    ScrollRect_Product->SetNormalizedPosition({ScrollRect_Product->normalizedPosition().x, 1});
}

void ProductPanel::InitOnePageiItem() {
    if (!finishOnePage) return;
    finishOnePage = false;
    waiting_ = true;
    if (!StartRoutine(SendWhenReady())) {
        // Hidden: nothing can load now.
        waiting_ = false;
        finishOnePage = true;
    }
}

engine::Routine ProductPanel::SendWhenReady() {
    ProductPanelData& query = ProductPanelData::Instance();
    do
        co_await engine::EndOfFrame{};
    while (!query.isInitFinish);
    waiting_ = false;
    // The query is read now, so that changes made while waiting go along.
    const engine::Ref<ProductPanel> panel(this);
    Interface::Create()->getproductlist(
        query.ListQuery(),
        [panel](const Json* val) {
            if (panel) panel->OnPage(val);
        },
        [panel](const std::string& error) {
            engine::Debug::LogWarning("ProductPanel: the product list did not load: " + error);
            if (panel) panel->finishOnePage = true;
        });
}

void ProductPanel::OnPage(const Json* val) {
    finishOnePage = true;
    const std::int32_t pagetotal = ExtensionMethods::GetHashtableValue(val, "pagetotal");
    const std::int32_t page = ExtensionMethods::GetHashtableValue(val, "page");
    // No reply, no pages, or past the last page: the tiles shown stay as they are.
    if (page >= pagetotal) return;
    ProductPanelData& query = ProductPanelData::Instance();
    query.Page(page);
    query.Pagetotal(pagetotal);
    const Json* list = ExtensionMethods::GetHashtableArray(val, "list");
    if (ExtensionMethods::GetHashtableValue(val, "count") <= 0 || !list || !ProductControler) return;
    for (std::size_t i = 0; i < list->size(); ++i) {
        engine::SceneObject* tile = engine::SceneObject::Create("ProductItem");
        tile->transform()->SetParent(ProductControler.get(), false);
        productList.emplace_back(tile);
    }
}

} // namespace app
