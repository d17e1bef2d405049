#pragma once

#include "catalogue/BrandItem.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/GridLayoutGroup.h"
#include "session/productCategory.h"
#include "shell/BaseScroolViewItem.h"

#include <string>
#include <vector>

namespace app {

// The block of brand chips of the current module, led by the all-brands chip.
class BrandItemGroup : public BaseScroolViewItem {
  public:
    engine::Ref<engine::GridLayoutGroup> gridLayoutGroup;
    engine::Ref<BrandItem> UIBrandItem; // the all-brands chip, template of the others
    std::vector<brand> g_brands;
    std::vector<engine::Ref<BrandItem>> BrandItems;

    BrandItemGroup& Init();
    // Marks the chip of the brand id, or the all-brands chip for the empty text.
    void OnBrandChange(const std::string& brandId);
    void InitHight() override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Event<std::string>::Id listening_ = 0;
};

} // namespace app
