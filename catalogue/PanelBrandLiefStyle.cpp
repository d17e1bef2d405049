/*
 * Runs the brand and lifestyle chooser on its own copy of the shared filter, taken in OnEnable.
 * Start builds the brand block first, because the lifestyle area is placed by that block's height.
 * Chip taps arrive as category manager events: a new brand rebuilds the area and keeps the pop-up
 * open, while a lifestyle choice or the empty brand leads to OnClose. Outcomes go to the manager,
 * the close callback and, if there are some, the filter listeners.
 */
#include "catalogue/PanelBrandLiefStyle.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "session/ProductCategoryManager.h"
#include "shell/SessionHub.h"

namespace app {
namespace {

engine::RectTransform& RectOf(const engine::Component& component) {
    return engine::RectTransform::Of(*component.gameObject());
}

} // namespace

void PanelBrandLiefStyle::OnEnable() {
    // Stays false until a brand or lifestyle choice sets it; OnClose hands it to the callback.
    isExe = false;
    auto& manager = ProductCategoryManager::Instance();
    g_brand = manager.Brand();
    g_lifestyle = manager.LifeStyle();
    g_lifestyle_pkey = manager.PLifeStyle();
    const engine::Ref<PanelBrandLiefStyle> self(this);
    brandListening_ = manager.OnBrandChange.Add([self](const std::string& b) {
        if (self) self->OnBrandChange(b);
    });
    lifeStyleListening_ = manager.OnLifeStyleChange.Add([self](const std::array<std::string, 2>& choice) {
        if (self) self->OnLifeStyleChange(choice);
    });
}

void PanelBrandLiefStyle::OnDisable() {
    auto& manager = ProductCategoryManager::Instance();
    manager.OnBrandChange.Remove(brandListening_);
    manager.OnLifeStyleChange.Remove(lifeStyleListening_);
}

void PanelBrandLiefStyle::Start() {
    InitBrand();
    ChangeLifeStyle();
    if (BtnClose)
        BtnClose->onClick.Add([self = engine::Ref<PanelBrandLiefStyle>(this)] {
            if (self) self->OnClose();
        });
}

void PanelBrandLiefStyle::SizeContent(float width, float height) {
    if (scrollRect && scrollRect->content) scrollRect->content->SetSizeDelta({width, height});
}

void PanelBrandLiefStyle::InitBrand() {
    if (!brandItemGroup) return;
    const engine::RectTransform& block = RectOf(*brandItemGroup);
    // The block's lower edge before Init fills it: at y -100, 200 high with pivot 1, top is -300.
    // InitLifeStyle subtracts the built height from it.
    top = block.anchoredPosition().y - block.sizeDelta().y * block.pivot().y;
    const float h = brandItemGroup->Init().height;
    SizeContent(block.rect().width, h);
    InitLifeStyle();
}

void PanelBrandLiefStyle::InitLifeStyle() {
    auto& manager = ProductCategoryManager::Instance();
    const float blockWidth = brandItemGroup ? RectOf(*brandItemGroup).rect().width : 0;
    const float h = brandItemGroup ? brandItemGroup->height : 0;
    // Lifestyles belong to a brand, so without one the content shrinks to the brand block alone.
    if (g_brand.empty()) {
        if (brand) brand->text = SessionHub::Language("allBrand");
        if (lifeStyle) lifeStyle->gameObject()->SetActive(false);
        if (liefStyleItemPanel) liefStyleItemPanel->gameObject()->SetActive(false);
        SizeContent(blockWidth, h);
        return;
    }
    if (brand) brand->text = manager.GetBrandName(g_brand);
    if (!liefStyleItemPanel) return;
    liefStyleItemPanel->gameObject()->SetActive(true);
    // Both offsets at one point: no size beyond the anchors, the pivot under the brand block.
    engine::RectTransform& area = RectOf(*liefStyleItemPanel);
    area.SetSizeDelta({0, 0});
    area.SetAnchoredPosition({0, top - h});
    const float w = area.rect().width;
    // Init wraps chips by measured widths, so the area is activated and sized beforehand. Its
    // height is valid only afterwards, which is why the content is sized last.
    liefStyleItemPanel->Init(manager.GetBrandLief(g_brand));
    SizeContent(w, h + liefStyleItemPanel->height);
}

void PanelBrandLiefStyle::ChangeLifeStyle() {
    if (!lifeStyle) return;
    lifeStyle->gameObject()->SetActive(true);
    lifeStyle->text = g_lifestyle_pkey.empty()
                          ? SessionHub::Language("allLifeStyle")
                          : ProductCategoryManager::Instance().GetLifeStyleName(g_lifestyle, true);
}

// An empty brand drops the brand filter and closes. A different brand is stored and its lifestyles
// are shown for a further choice. The current brand tapped again is accepted as it stands, but
// only while no lifestyle is chosen; otherwise nothing happens.
void PanelBrandLiefStyle::OnBrandChange(const std::string& b) {
    auto& manager = ProductCategoryManager::Instance();
    if (b.empty()) {
        isExe = true;
        g_brand.clear();
        manager.Brand("");
        InitLifeStyle();
        OnClose();
        if (manager.OnFilterChange.empty()) return;
        manager.Brand("");
        manager.LifeStyle("");
        manager.OnFilterChange.Raise(3, "");
    } else if (b != g_brand) {
        isExe = true;
        g_brand = b;
        manager.Brand(b);
        // The earlier brand's lifestyle names nothing in this brand's table.
        manager.LifeStyle("");
        g_lifestyle.clear();
        g_lifestyle_pkey.clear();
        InitLifeStyle();
        // Passing false clears the all-lifestyles mark, since nothing has been chosen for the new
        // brand yet.
        if (liefStyleItemPanel) liefStyleItemPanel->SetSelectLiefStyle("", "", false);
        // Hidden until a lifestyle is picked, when ChangeLifeStyle shows the label again.
        if (lifeStyle) lifeStyle->gameObject()->SetActive(false);
        // Moves the content up by half the brand block's height, 250 for a block of 500, which
        // brings the lifestyle area nearer.
        if (scrollRect && scrollRect->content)
            scrollRect->content->SetAnchoredPosition(
                {0, (brandItemGroup ? brandItemGroup->height : 0) * 0.5f});
    } else if (g_lifestyle.empty() && g_lifestyle_pkey.empty()) {
        if (liefStyleItemPanel) liefStyleItemPanel->SetSelectLiefStyle("", "", true);
        manager.LifeStyle("");
        ChangeLifeStyle();
        OnClose();
        if (manager.OnFilterChange.empty()) return;
        manager.Brand(g_brand);
        manager.OnFilterChange.Raise(1, g_lifestyle);
    }
}

void PanelBrandLiefStyle::OnLifeStyleChange(const std::array<std::string, 2>& choice) {
    const auto& [pkey, key] = choice;
    isExe = true;
    g_lifestyle_pkey = pkey;
    g_lifestyle = key;
    auto& manager = ProductCategoryManager::Instance();
    // A group's "all" choice has an empty key, so the parent key stands in while the close
    // callback runs. The bare key replaces it below only when the filter has listeners.
    manager.LifeStyle(key.empty() ? pkey : key);
    ChangeLifeStyle();
    OnClose();
    if (manager.OnFilterChange.empty()) return;
    manager.Brand(g_brand);
    manager.LifeStyle(key);
    manager.OnFilterChange.Raise(1, key);
}

void PanelBrandLiefStyle::OnClose() {
    // Reports the current choice even when nothing changed; isExe tells the two cases apart.
    if (OnCloseEvent) OnCloseEvent(g_brand, g_lifestyle, isExe);
}

} // namespace app
