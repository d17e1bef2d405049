/*
 * Fills a block of brand chips from the sorted brands of ProductCategoryManager and keeps their
 * marks in step with the chosen brand. Init clones the template chip once for each brand; while
 * the block is enabled, brand-change events mark the chips again. The height depends on the brand
 * count, so Init works it out after loading the brands.
 */
#include "catalogue/BrandItemGroup.h"

#include "catalogue/ChipGrid.h"
#include "engine/core/SceneObject.h"
#include "session/ProductCategoryManager.h"

namespace app {

void BrandItemGroup::OnEnable() {
    // The handler tests its Ref before use, in case the block is gone; the kept id lets OnDisable
    // remove exactly this listener.
    listening_ = ProductCategoryManager::Instance().OnBrandChange.Add(
        [self = engine::Ref<BrandItemGroup>(this)](const std::string& brandId) {
            if (self) self->OnBrandChange(brandId);
        });
}

void BrandItemGroup::OnDisable() {
    ProductCategoryManager::Instance().OnBrandChange.Remove(listening_);
}

BrandItemGroup& BrandItemGroup::Init() {
    g_brands = ProductCategoryManager::Instance().GetSortBrands();
    BrandItems.clear();
    if (UIBrandItem) {
        UIBrandItem->Init(brand().Init(""));
        engine::SceneObject& source = *UIBrandItem->gameObject();
        for (const brand& each : g_brands) {
            engine::SceneObject* copy = engine::Instantiate(source, source.transform()->parent());
            copy->SetActive(true);
            auto* chip = copy->GetComponent<BrandItem>();
            chip->Init(each);
            BrandItems.emplace_back(chip);
        }
    }
    InitHight();
    return *this;
}

void BrandItemGroup::OnBrandChange(const std::string& brandId) {
    if (UIBrandItem) UIBrandItem->SetStatus(brandId.empty());
    for (const auto& chip : BrandItems)
        if (chip) chip->SetStatus(chip->g_brand.brand_id == brandId);
}

void BrandItemGroup::InitHight() {
    const int rows = ChipGrid::Rows(gridLayoutGroup.get(), static_cast<int>(g_brands.size()));
    height = ChipGrid::Height(gridLayoutGroup.get(), rows) + 200 + 45;
}

} // namespace app
