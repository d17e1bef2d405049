/*
 * Fills the active-filter chips from the shared category manager and rebuilds the row's layout.
 * InitData reads the current function, brand, lifestyle and search text, shows or hides chips to
 * match and lays the row out at once. OnEnable labels the all-brands chip and starts the routine
 * that repeats the layout.
 */
#include "catalogue/Filteritems.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "session/ProductCategoryManager.h"
#include "session/ProductPanelData.h"
#include "shell/SessionHub.h"

#include <string>

namespace app {
namespace {

void Show(const engine::Ref<engine::Button>& chip, bool shown) {
    if (chip) chip->gameObject()->SetActive(shown);
}

void Label(const engine::Ref<engine::Button>& chip, const std::string& text) {
    if (!chip) return;
    if (auto* label = chip->gameObject()->GetComponentInChildren<engine::Text>(true)) label->text = text;
}

} // namespace

void Filteritems::OnEnable() {
    Label(BtnBrandAll, SessionHub::Language("allBrand"));
    StartRoutine(Relayout());
}

engine::Routine Filteritems::Relayout() {
    co_await engine::NextFrame{};
    Layout();
}

void Filteritems::InitData() {
    const auto& manager = ProductCategoryManager::Instance();
    Label(BtnFunction, manager.GetFunctionName(ProductPanelData::Instance().Function(), true));

    const std::string& brand = manager.Brand();
    // Without a brand, a row that has its own all-brands chip hides BtnBrand in favour of it. A
    // row lacking that chip reuses BtnBrand with the all-brands label.
    if (!brand.empty()) {
        Show(BtnBrand, true);
        Label(BtnBrand, manager.GetBrandName(brand));
    } else if (BtnBrandAll) {
        Show(BtnBrand, false);
    } else {
        Show(BtnBrand, true);
        Label(BtnBrand, SessionHub::Language("allBrand"));
    }
    Show(BtnBrandAll, brand.empty());

    Show(BtnlifeStyle, !manager.LifeStyle().empty());
    if (!manager.LifeStyle().empty())
        Label(BtnlifeStyle, manager.GetLifeStyleName(manager.LifeStyle(), true));

    Show(BtnSearch, !manager.Search().empty());
    // Show and Label accept a missing chip, but this block reads through BtnSearch directly and so
    // needs its own check.
    if (BtnSearch && !manager.Search().empty()) {
        for (auto* label : BtnSearch->gameObject()->GetComponentsInChildren<engine::Text>(true))
            label->text = manager.Search() + "    ";
        // The chip is refitted to its new text before Layout arranges the row.
        if (auto* fitter = BtnSearch->GetComponent<engine::ContentSizeFitter>())
            fitter->SetLayoutHorizontal();
    }
    Layout();
}

void Filteritems::Layout() {
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(engine::RectTransform::Of(*gameObject()));
}

} // namespace app
