/*
 * Builds a function's block by finding its parts by name under its own object, then copying the
 * "all" chip for the category items. Init fills the chips and marks the current category;
 * SetCurrentSelectFucntion later moves that mark without rebuilding.
 */
#include "catalogue/FunctionGroup.h"

#include "catalogue/ChipGrid.h"
#include "session/ProductCategoryManager.h"

namespace app {

FunctionGroup& FunctionGroup::Init(const function& f) {
    engine::SceneObject& self = *gameObject();
    engine::SceneObject* tipObject = self.Find("Tip");
    tip = tipObject ? tipObject->GetComponent<engine::Text>() : nullptr;
    engine::SceneObject* grid = self.Find("Grid");
    gridLayoutGroup = grid ? grid->GetComponent<engine::GridLayoutGroup>() : nullptr;
    engine::SceneObject* chip = grid ? grid->Find("FuntctionItem") : nullptr;
    UIFuntctionItem = chip ? chip->GetComponent<FuntctionItem>() : nullptr;
    g_function.emplace(f);
    if (tip) tip->text = f.name;
    line = self.Find("Line");

    list.clear();
    if (UIFuntctionItem) {
        UIFuntctionItem->Init(functionItem().Init(f.key, ProductConfig::ALL));
        const std::string& current = ProductCategoryManager::Instance().Function();
        for (const auto& [key, item] : f.items) {
            // Both pointers are non-null here: UIFuntctionItem came from chip, and chip was found
            // under grid.
            engine::SceneObject* copy = engine::Instantiate(*chip, grid->transform());
            copy->SetActive(true);
            auto* each = copy->GetComponent<FuntctionItem>();
            each->Init(item);
            each->SetStatus(key == current);
            list.emplace_back(each);
        }
    }
    // Runs last, because it needs the grid, the copied function and the line set above.
    InitHight();
    return *this;
}

void FunctionGroup::SetCurrentSelectFucntion() {
    const std::string& current = ProductCategoryManager::Instance().Function();
    for (const auto& chip : list)
        if (chip) chip->SetStatus(chip->g_functionItem && chip->g_functionItem->identify == current);
}

void FunctionGroup::InitHight() {
    // The "all" chip takes the first cell, so the items' count of full rows is one row short.
    const int rows =
        ChipGrid::Rows(gridLayoutGroup.get(), g_function ? static_cast<int>(g_function->items.size()) : 0);
    // With 7 items in 3 columns rows is 2, so Height covers 3 rows: 200 for cells 60 high and 10
    // apart. The line then sits at -350 and the block ends at 400.
    height = ChipGrid::Height(gridLayoutGroup.get(), rows) + 100 + 50;
    if (line) line->transform()->localPosition = {0, -height, 0};
    height += 50;
}

} // namespace app
