/*
 * Builds a lifestyle group's block from its template's parts and keeps its marks in step with the
 * shared lifestyle event. Init copies the "all" chip for the sorted entries and then computes the
 * height. While enabled, the block listens for choices, so a tap in another block also clears the
 * marks here.
 */
#include "catalogue/LiefStyleItemGroup.h"

#include "catalogue/ChipGrid.h"
#include "engine/core/SceneObject.h"
#include "session/ProductCategoryManager.h"

namespace app {

void LiefStyleItemGroup::OnEnable() {
    listening_ = ProductCategoryManager::Instance().OnLifeStyleChange.Add(
        [self = engine::Ref<LiefStyleItemGroup>(this)](const std::array<std::string, 2>& choice) {
            // The reference is tested first, so a choice raised after the block is gone does
            // nothing.
            if (self) self->OnSelectLifeStyle(choice);
        });
}

void LiefStyleItemGroup::OnDisable() {
    ProductCategoryManager::Instance().OnLifeStyleChange.Remove(listening_);
}

LiefStyleItemGroup& LiefStyleItemGroup::Init(const lifeStyle& g) {
    // A block is a copy of the template, so it finds its own parts.
    engine::SceneObject& self = *gameObject();
    engine::SceneObject* title = self.Find("Tip");
    tip = title ? title->GetComponent<engine::Text>() : nullptr;
    engine::SceneObject* grid = self.Find("Grid");
    gridLayoutGroup = grid ? grid->GetComponent<engine::GridLayoutGroup>() : nullptr;
    LiefStyleItem = grid ? grid->GetComponentInChildren<app::LiefStyleItem>(true) : nullptr;
    g_lifeStyle.emplace(g);
    if (tip) tip->text = g.name;
    if (LiefStyleItem) {
        LiefStyleItem->Init(lifeStyleItem().Init(g.key, ""));
        engine::SceneObject& source = *LiefStyleItem->gameObject();
        for (const lifeStyleItem& entry : g_lifeStyle->GetSortOrderItem()) {
            // The copy joins the template under the same parent and then gets its own entry; the
            // template itself stays as the "all" chip.
            engine::SceneObject* copy = engine::Instantiate(source, source.transform()->parent());
            copy->SetActive(true);
            copy->GetComponent<app::LiefStyleItem>()->Init(entry);
        }
    }
    InitHight();
    return *this;
}

void LiefStyleItemGroup::OnSelectLifeStyle(const std::array<std::string, 2>& choice) {
    if (!gridLayoutGroup) return;
    // The search covers the template and its copies, since both sit under the grid. Marks are
    // cleared before the pair is compared, because keys alone may repeat between groups.
    for (auto* chip : gridLayoutGroup->gameObject()->GetComponentsInChildren<app::LiefStyleItem>(true)) {
        chip->SetStatus(false);
        if (!choice[0].empty() && chip->g_lifeStyleItem && chip->g_lifeStyleItem->pkey == choice[0] &&
            chip->g_lifeStyleItem->key == choice[1])
            chip->SetStatus(true);
    }
}

void LiefStyleItemGroup::InitHight() {
    const int rows =
        ChipGrid::Rows(gridLayoutGroup.get(), g_lifeStyle ? static_cast<int>(g_lifeStyle->items.size()) : 0);
    // Five entries in 4 columns give 1, so two rows are measured: 180 for cells 80 high and 20
    // apart, and 340 with the margins.
    height = ChipGrid::Height(gridLayoutGroup.get(), rows) + 90 + 70;
}

} // namespace app
