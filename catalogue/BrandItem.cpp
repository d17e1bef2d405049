#include "catalogue/BrandItem.h"

#include "session/ProductCategoryManager.h"

namespace app {

void BrandItem::Awake() {
    BindButton([self = engine::Ref<BrandItem>(this)] {
        if (self) self->OnClick();
    });
}

void BrandItem::Init(const brand& b) {
    g_brand = b;
    ShowName(b.name);
    // The all-brands chip has no brand id and so is never marked here.
    SetStatus(!b.brand_id.empty() && b.brand_id == ProductCategoryManager::Instance().Brand());
}

void BrandItem::OnClick() {
    auto& manager = ProductCategoryManager::Instance();
    if (manager.OnBrandChange.empty()) return;
    manager.OnBrandChange.Raise(g_brand.key.empty() ? g_brand.key : g_brand.brand_id);
}

} // namespace app
