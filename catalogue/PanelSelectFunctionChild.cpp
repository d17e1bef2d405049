/*
 * Builds a page by copying the template block once per function, and passes later re-marking on to
 * the copies kept in list. PanelSelectFunction calls Init while status is false and
 * SetCurrentSelectFuction afterwards.
 */
#include "catalogue/PanelSelectFunctionChild.h"

#include "session/ProductCategoryManager.h"

namespace app {

void PanelSelectFunctionChild::Awake() {
    if (btn_all)
        btn_all->onClick.Add([self = engine::Ref<PanelSelectFunctionChild>(this)] {
            if (self) self->OnClick();
        });
}

void PanelSelectFunctionChild::Init(const std::vector<function>& functions) {
    list.clear();
    if (!FunctionGroup) return;
    engine::SceneObject& source = *FunctionGroup->gameObject();
    for (std::size_t i = 0; i < functions.size(); ++i) {
        // Under the same parent the copy keeps the template's local place.
        engine::SceneObject* copy = engine::Instantiate(source, source.transform()->parent());
        copy->SetActive(true);
        // Qualified, as the member FunctionGroup hides the type of that name here.
        auto* block = copy->GetComponent<app::FunctionGroup>();
        block->Init(functions[i]);
        // Only the last block drops its line: of three blocks, those at 0 and 1 keep it.
        if (i + 1 == functions.size() && block->line) block->line->SetActive(false);
        list.emplace_back(block);
    }
    if (MScrollView) MScrollView->ChangeContont();
}

void PanelSelectFunctionChild::SetCurrentSelectFuction() {
    for (const auto& block : list)
        if (block) block->SetCurrentSelectFucntion();
}

void PanelSelectFunctionChild::OnClick() {
    ProductCategoryManager::Instance().Function("");
}

} // namespace app
