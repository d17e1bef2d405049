/*
 * Keeps the pop-up and the shared ProductCategoryManager in step whenever the panel is shown or
 * used. OnEnable shows the manager's category and module, subscribes to its category changes and
 * switches on the matching tab; OnMToggleClick writes the tab's module to the manager and then
 * builds or re-marks the tab's page. A changed category arrives in OnFunctionChange, which sets
 * isExe, passes the value to the filter listeners and hides the panel. OnClose hands isExe to
 * OnCloseEvent, and OnDisable ends the subscription.
 */
#include "catalogue/PanelSelectFunction.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "session/ProductCategoryManager.h"
#include "session/ProductPanelData.h"

namespace app {
namespace {

// Gives null when the button, its child or the component is absent, so one test at the call covers
// all three.
template <class T> T* InChild(const engine::Ref<engine::Button>& button, std::string_view name) {
    engine::SceneObject* child = button ? button->gameObject()->Find(name) : nullptr;
    return child ? child->GetComponent<T>() : nullptr;
}

} // namespace

void PanelSelectFunction::OnEnable() {
    isExe = false;
    auto& manager = ProductCategoryManager::Instance();
    ShowFunctionName(manager.Function());
    if (auto* icon = InChild<engine::Image>(BtnFunction, "Image")) {
        const auto& icons = ProductPanelData::Instance().Icons();
        const auto found = icons.find(manager.Module());
        icon->sprite = found == icons.end() ? nullptr : found->second;
    }
    listening_ = manager.OnFunctionChange.Add(
        [self = engine::Ref<PanelSelectFunction>(this)](const std::string& value) {
            if (self) self->OnFunctionChange(value);
        });

    // Read before OnMToggleClick writes the manager's module: with an unlisted module the
    // customized tab opens and the manager is set to "C8", while the test at the end still uses
    // the value found here.
    const std::string module = manager.Module();
    MToggle* tab = module == "C4"   ? Toggle_Furniture.get()
                   : module == "C3" ? Toggle_Ornaments.get()
                                    : Toggle_Customized.get();
    if (tab) OnMToggleClick(*tab, true);
    for (MToggle* each : {Toggle_Customized.get(), Toggle_Furniture.get(), Toggle_Ornaments.get()})
        if (each) each->SetStatus(each == tab);

    // The buttons keep their listeners while the panel is hidden, so binding again would run
    // OnClose twice for one tap.
    if (bound_) return;
    bound_ = true;
    const engine::Ref<PanelSelectFunction> self(this);
    for (MToggle* each : {Toggle_Customized.get(), Toggle_Furniture.get(), Toggle_Ornaments.get()})
        if (each)
            each->onClick = [self](MToggle& clicked, bool on) {
                return self ? self->OnMToggleClick(clicked, on) : true;
            };
    for (const auto& close : {Button_Close, Button_Close_1})
        if (close)
            close->onClick.Add([self] {
                if (self) self->OnClose();
            });
    // Reached on the first show only. The tab's page has been built above by then, so this second
    // call takes the re-mark branch.
    if (tab && (module == "C3" || module == "C4" || module == "C8")) OnMToggleClick(*tab, true);
}

void PanelSelectFunction::OnDisable() {
    ProductCategoryManager::Instance().OnFunctionChange.Remove(listening_);
}

bool PanelSelectFunction::OnMToggleClick(MToggle& tab, bool on) {
    if (!on) return true;
    PanelSelectFunctionChild* page = nullptr;
    if (&tab == Toggle_Furniture.get()) {
        g_type = "C4";
        page = panelSelectFunctionChild_Furniture.get();
    } else if (&tab == Toggle_Ornaments.get()) {
        g_type = "C3";
        page = panelSelectFunctionChild_Ornaments.get();
    } else if (&tab == Toggle_Customized.get()) {
        g_type = "C8";
        page = panelSelectFunctionChild_Customized.get();
    } else {
        return true;
    }
    auto& manager = ProductCategoryManager::Instance();
    manager.Module(g_type);
    if (!page) return true;
    if (page->status) {
        page->SetCurrentSelectFuction();
    } else {
        page->Init(manager.GetSortFunction());
        page->status = true;
    }
    return true;
}

void PanelSelectFunction::OnFunctionChange(const std::string& value) {
    isExe = true;
    g_function = value;
    auto& manager = ProductCategoryManager::Instance();
    manager.Function(value);
    ShowFunctionName(value);
    // With no filter listener the category is stored and shown, but the panel stays open.
    if (manager.OnFilterChange.empty()) return;
    manager.OnFilterChange.Raise(0, value);
    gameObject()->SetActive(false);
}

void PanelSelectFunction::OnClose() {
    if (OnCloseEvent) OnCloseEvent(isExe);
}

void PanelSelectFunction::ShowFunctionName(const std::string& value) {
    if (auto* label =
            BtnFunction ? BtnFunction->gameObject()->GetComponentInChildren<engine::Text>(true) : nullptr)
        label->text = ProductCategoryManager::Instance().GetFunctionName(value, true);
}

} // namespace app
