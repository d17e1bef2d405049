/*
 * Runs the catalogue: it loads the product list page by page, makes a tile per entry and announces
 * the picked tile on closing. A load passes through InitOnePageiItem, SendWhenReady, OnPage and
 * InitChildItem, and finishOnePage stays false on the way to refuse a second one. Filter changes
 * go from ProductCategoryManager into the query in ProductPanelData, whose change callback clears
 * the tiles and raises generation_, so that a reply to an older query is dropped. Hiding the panel
 * cuts its routines short; needRefsh then makes the next showing load again.
 */
#include "catalogue/ProductPanel.h"

#include "catalogue/PanelBrandLiefStyle.h"
#include "catalogue/PanelSelectFunction.h"
#include "engine/core/Debug.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/utils/NuboUtils.h"
#include "session/Interface.h"
#include "session/ProductCategoryManager.h"
#include "shell/DelayedMessage.h"
#include "shell/EventManager.h"
#include "shell/ExtensionMethods.h"
#include "shell/ShellTemplates.h"
#include "shell/UIRoot.h"

#include <memory>

namespace app {
namespace {

constexpr engine::Vector2 kThumbnail{250, 250};
constexpr double kCloseDelay = 0.05;
constexpr double kBannerSeconds = 2;
constexpr double kPageSettle = 0.3;

} // namespace

ProductPanel* ProductPanel::Show(engine::Transform* parent, ProductItemType mode) {
    engine::SceneObject* object = engine::Resources::Instantiate(kTemplate, parent);
    ProductPanel* panel = object ? object->GetComponent<ProductPanel>() : nullptr;
    if (!panel) {
        engine::Debug::LogError("ProductPanel: the catalogue could not be made from \"" +
                                std::string(kTemplate) + "\"");
        if (object) engine::Destroy(object);
        return nullptr;
    }
    panel->productItemType = mode;
    panel->Init();
    return panel;
}

// The listeners are added here and not in OnEnable, which runs at every showing and would add them
// again each time.
void ProductPanel::Init() {
    const engine::Ref<ProductPanel> self(this);
    auto bind = [self](const engine::Ref<engine::Button>& button, void (ProductPanel::*action)()) {
        if (button)
            button->onClick.Add([self, action] {
                if (self) (self.get()->*action)();
            });
    };
    bind(Button_Close, &ProductPanel::Close);
    bind(Button_Search, &ProductPanel::Search);
    bind(toTop, &ProductPanel::ToTop);
    if (BtnFunction)
        bind(engine::Ref<engine::Button>(BtnFunction->GetComponent<engine::Button>()),
             &ProductPanel::OnFunction);
    for (const engine::Ref<app::Filteritems>& row : {Filteritems, FilteritemsTwo}) {
        if (!row) continue;
        bind(row->BtnBrand, &ProductPanel::OnBrand);
        bind(row->BtnlifeStyle, &ProductPanel::OnBrand);
    }
    if (Filteritems) bind(Filteritems->BtnFunction, &ProductPanel::OnFunction);
    if (FilteritemsTwo) {
        bind(FilteritemsTwo->BtnBrandAll, &ProductPanel::OnBrand);
        bind(FilteritemsTwo->BtnSearch, &ProductPanel::SrarchClose);
    }
    if (Btn_Productlibrary) Btn_Productlibrary->onClick = [](MToggle&, bool) { return true; };
    for (const engine::Ref<engine::Button>& tab : {Btn_Customized, Btn_Collection, Btn_UseHistory})
        if (tab)
            tab->onClick.Add([] {
                UIRoot* root = UIRoot::Instance();
                DelayedMessage::ShowMessage(root ? root->transform() : nullptr, "developing", 1);
            });
    // Assigned, not added: the shared query has a single listener, so a panel made later takes
    // this one's place.
    ProductPanelData::Instance().OnValueChange = [self](CategoryType type, const std::string& value) {
        if (self) self->OnMtoggleChange(type, value);
    };
}

void ProductPanel::OnEnable() {
    const engine::Ref<ProductPanel> self(this);
    ProductCategoryManager& filter = ProductCategoryManager::Instance();
    // The ids are kept so that OnDisable can remove these listeners; a hidden panel does not
    // follow the filter.
    searchId_ = filter.OnSearch.Add([self](const std::string& text) {
        if (self) self->OnSearch(text);
    });
    filterId_ = filter.OnFilterChange.Add([self](std::int32_t kind, const std::string& value) {
        if (self) self->OnFilterChange(kind, value);
    });
    if (ScrollRect_Product) {
        ScrollRect_Product->OnScrollEnd = [self](engine::ScrollRect& scroll) {
            return self && self->AddElement(scroll);
        };
        ScrollRect_Product->OnScrollOverLimit = [self](bool over) {
            if (self) self->OnScrollOverLimit(over);
        };
    }
    // Every showing hands out records with fresh ids. The tiles stay: a copy of one would still
    // point at the original's picture and texts.
    std::int64_t uid = Nubo::Utils::NuboUtils::ConvertDateTimeInt(Nubo::Utils::DateTime::Now());
    // The ids count up from the present time, so three tiles get t, t + 1 and t + 2 and no two
    // tiles share one.
    for (const engine::Ref<engine::SceneObject>& tile : productList)
        if (ProductItem* item = tile ? tile->GetComponent<ProductItem>() : nullptr)
            item->productItemData.uid = uid++;
    InitFiter();
    if (needRefsh) {
        // Cleared before the load, because InitOnePageiItem sets it again when its routine cannot
        // start.
        needRefsh = false;
        ToTop();
        ClearTiles();
        InitOnePageiItem();
    }
}

void ProductPanel::Start() {
    SetActive(LoadPanel, false);
    SetActive(EmptyObject, false);
    // Refused without harm if OnEnable has already begun a load.
    InitOnePageiItem();
    InitFiter();
}

// A request in flight is left alone. Its reply still reaches OnPage, where the tile routine cannot
// start on a hidden panel, and that sets needRefsh.
void ProductPanel::OnDisable() {
    ProductCategoryManager& filter = ProductCategoryManager::Instance();
    filter.OnSearch.Remove(searchId_);
    filter.OnFilterChange.Remove(filterId_);
    if (ScrollRect_Product) {
        ScrollRect_Product->OnScrollEnd = nullptr;
        ScrollRect_Product->OnScrollOverLimit = nullptr;
    }
    closePending_ = false;
    if (nomoreproduct_Enum) {
        // The banner was cut short.
        nomoreproduct_Enum = 0;
        // These are the closing steps of NoMore_Anim, which the stopped routine no longer reaches.
        SetActive(NoMoreObject, false);
        if (ScrollRect_Product) ScrollRect_Product->Enable = true;
    }
    if (tiles_ || waiting_) {
        // A load cut short: the next showing starts again from the top.
        tiles_ = 0;
        waiting_ = false;
        needRefsh = true;
        EndLoad(false);
    }
}

// Starts the list over for a changed query. Raising generation_ makes a reply still under way
// stale. A running tile routine is stopped and finishOnePage opened again, or the new load would
// be refused and tiles of the old query would go on arriving.
void ProductPanel::OnMtoggleChange(CategoryType, const std::string&) {
    ToTop();
    ClearTiles();
    ++generation_;
    if (tiles_) {
        StopRoutine(tiles_);
        tiles_ = 0;
        finishOnePage = true;
    }
    if (inFlight_)
        reloadPending_ = true; // one request at a time: this one goes when the old reply is in
    else
        InitOnePageiItem(); // refused while waiting to send, which then carries the new query
}

void ProductPanel::ToTop() {
    engine::ScrollRect* scroll =
        ScrollRect_Product ? ScrollRect_Product->GetComponent<engine::ScrollRect>() : nullptr;
    if (!scroll || !scroll->content) return;
    // Stopped first, or the remaining momentum of a swipe would carry the content away from the
    // top again.
    scroll->StopMovement();
    // The content's upper offset to zero: its top right corner on its anchors'.
    engine::RectTransform& content = *scroll->content;
    // The upper offset is the position plus size times (1 - pivot), so the position is set to the
    // negative of that product. A sizeDelta of (0, 800) with a pivot of (0.5, 0.5) gives (0,
    // -400); with the pivot's y at 1 it gives 0.
    const engine::Vector2 size = content.sizeDelta(), pivot = content.pivot();
    content.SetAnchoredPosition({-size.x * (1 - pivot.x), -size.y * (1 - pivot.y)});
}

// The one way into a load. finishOnePage is closed here and opened again by EndLoad, by the end of
// InitChildItem, or where a reply is dropped or empty; a path that forgot it would block all
// further loading.
void ProductPanel::InitOnePageiItem() {
    if (!finishOnePage) return;
    finishOnePage = false;
    SetActive(LoadPanel, true);
    waiting_ = true;
    if (!StartRoutine(SendWhenReady())) {
        // Hidden: the next showing loads from the top.
        waiting_ = false;
        needRefsh = true;
        EndLoad(false);
    }
}

engine::Routine ProductPanel::SendWhenReady() {
    ProductPanelData& query = ProductPanelData::Instance();
    // Waits for at least one frame end even when the query is ready, so several filter changes
    // made in the same frame go out as one request.
    do
        co_await engine::EndOfFrame{};
    while (!query.isInitFinish);
    waiting_ = false;
    inFlight_ = true;
    // The query is read now, so that changes made while waiting go along.
    const engine::Ref<ProductPanel> panel(this);
    // Taken at sending, not when the wait began: a change made during the wait is already in the
    // query, and its reply must not count as stale.
    const std::uint64_t generation = generation_;
    Interface::Create()->getproductlist(
        query.ListQuery(),
        [panel, generation](const Json* val) {
            if (panel) panel->OnPage(generation, val);
        },
        [panel, generation](const std::string& error) {
            if (panel) panel->OnPageFailed(generation, error);
        });
}

// Both reply handlers must call this first, since it also marks the request as done. If generation
// 3 was sent and a filter change raised the count to 4, the reply carrying 3 is dropped,
// finishOnePage opens and the reload put off by OnMtoggleChange starts. The caller must then leave
// the tiles and flags alone.
bool ProductPanel::Stale(std::uint64_t generation) {
    inFlight_ = false;
    if (generation == generation_) return false;
    finishOnePage = true;
    if (reloadPending_) {
        reloadPending_ = false;
        InitOnePageiItem();
    }
    return true;
}

void ProductPanel::OnPageFailed(std::uint64_t generation, const std::string& error) {
    if (Stale(generation)) return;
    engine::Debug::LogWarning("ProductPanel: the product list did not load: " + error);
    EndLoad(false);
}

void ProductPanel::OnPage(std::uint64_t generation, const Json* val) {
    if (Stale(generation)) return;
    if (!val) {
        finishOnePage = true;
        SetActive(LoadPanel, false);
        SetActive(EmptyObject, true);
        return;
    }
    const std::int32_t pagetotal = ExtensionMethods::GetHashtableValue(val, "pagetotal");
    const std::int32_t page = ExtensionMethods::GetHashtableValue(val, "page");
    if (pagetotal == 0) return EndLoad(true);
    // Pages count from zero: with a pagetotal of 3, pages 0, 1 and 2 bring tiles and a reply for
    // page 3 means the end. From then on islast makes AddElement show the banner again instead of
    // asking for more.
    if (page >= pagetotal) {
        RestartNoMore();
        islast = true;
        return EndLoad(false);
    }
    ProductPanelData& query = ProductPanelData::Instance();
    // The reply's page becomes the query's, and AddElement counts on from it.
    query.Page(page);
    query.Pagetotal(pagetotal);
    const Json* list = ExtensionMethods::GetHashtableArray(val, "list");
    // A positive count without a list is taken as an empty page.
    if (ExtensionMethods::GetHashtableValue(val, "count") <= 0 || !list) {
        islast = true;
        return EndLoad(true);
    }
    SetActive(EmptyObject, false);
    islast = false;
    // The count goes along for the page's end.
    Json entries = *list;
    // The routine gets its own copy of the entries, because list only points into the reply while
    // the tiles are made over several frames.
    tiles_ = StartRoutine(InitChildItem(
        Json{{"count", ExtensionMethods::GetHashtableValue(val, "count")}, {"list", std::move(entries)}}));
    if (!tiles_) {
        // Hidden meanwhile: the next showing loads again from the top.
        needRefsh = true;
        EndLoad(false);
    }
}

// Makes the page's tiles one after another, each waiting until the one before has reported. The
// page is taken by value so that the routine owns it across its waits. The flag starts as true, as
// the first tile has nothing to wait for.
engine::Routine ProductPanel::InitChildItem(Json page) {
    const engine::Ref<ProductPanel> self(this);
    // Held by the tiles' report callbacks too, which may outlive a stopped routine.
    auto reported = std::make_shared<bool>(true);
    for (const Json& entry : page["list"]) {
        while (!*reported)
            co_await engine::NextFrame{};
        engine::SceneObject* object = engine::Resources::Instantiate(kTileTemplate, ProductControler.get());
        ProductItem* tile = object ? object->GetComponent<ProductItem>() : nullptr;
        if (!tile) {
            engine::Debug::LogError("ProductPanel: no tile could be made from \"" +
                                    std::string(kTileTemplate) + "\"");
            if (object) engine::Destroy(object);
            // Without a template the rest of the page is given up, but the steps after the loop
            // still run, so that loading and scrolling are opened again.
            break;
        }
        object->transform()->localPosition = engine::Vector3::zero();
        tile->onclick = [self](ProductItem& item) {
            if (self) self->OnClick_ProductItem(item);
        };
        *reported = false;
        // The flag is lowered before this call because InitData reports from within it. Lowering
        // it afterwards would wipe out the report, and the next turn would wait without end.
        const bool filled = tile->InitData(
            entry,
            [reported](bool hasThumbnail) {
                if (!hasThumbnail) engine::Debug::LogError("--------The Pic Is Null-------");
                *reported = true;
            },
            kThumbnail);
        if (!filled) {
            // Never describable: dropped, and it reports nothing.
            engine::Destroy(object);
            *reported = true;
            continue;
        }
        productList.emplace_back(object);
    }
    co_await engine::Seconds{kPageSettle};
    const ProductPanelData& query = ProductPanelData::Instance();
    const std::int64_t count = page["count"].get<std::int64_t>();
    // The loading sign stays while more products are to come. With a limit of 20 and a count of
    // 50, page 1 gives 40 < 50 and keeps it; page 2 gives 60 and hides it. The product is taken in
    // 64 bits so that it cannot overflow.
    SetActive(LoadPanel, std::int64_t{query.Limit()} * (query.Page() + 1) < count);
    // Rebuilt at once, so that the new tiles have their places before scrolling is enabled.
    if (ProductControler)
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(
            engine::RectTransform::Of(*ProductControler->gameObject()));
    if (ScrollRect_Product) ScrollRect_Product->Enable = true;
    finishOnePage = true;
    // Must be zero once the page is done: OnDisable takes any other value for a load cut short and
    // would have the next showing reload.
    tiles_ = 0;
}

bool ProductPanel::AddElement(engine::ScrollRect&) {
    // Tested before the page number moves, or reaching the end during a load would skip a page
    // that was never asked for.
    if (!finishOnePage) return false;
    if (!islast) {
        ProductPanelData& query = ProductPanelData::Instance();
        query.Page(query.Page() + 1);
        InitOnePageiItem();
        return false;
    }
    RestartNoMore();
    return true;
}

// At most one banner runs; reaching the end again starts its two seconds afresh.
void ProductPanel::RestartNoMore() {
    if (nomoreproduct_Enum) StopRoutine(nomoreproduct_Enum);
    nomoreproduct_Enum = StartRoutine(NoMore_Anim());
}

engine::Routine ProductPanel::NoMore_Anim() {
    SetActive(NoMoreObject, true);
    co_await engine::Seconds{kBannerSeconds};
    SetActive(NoMoreObject, false);
    if (ScrollRect_Product) ScrollRect_Product->Enable = true;
    nomoreproduct_Enum = 0;
}

void ProductPanel::OnScrollOverLimit(bool over) {
    if (Filteritems) Filteritems->gameObject()->SetActive(over);
    SetActive(BtnFunction, !over);
    if (toTop) toTop->gameObject()->SetActive(over);
}

// Remembers the tile and closes a moment later. Taps made in between are ignored, so the first one
// decides which tile is handed on.
void ProductPanel::OnClick_ProductItem(ProductItem& item) {
    if (closePending_) return;
    closePending_ = true;
    temp_clickProductIterm = true;
    ProductItemSelect = &item;
    Invoke(
        [self = engine::Ref<ProductPanel>(this)] {
            if (self) self->Close();
        },
        kCloseDelay);
}

void ProductPanel::Close() {
    // A close button pressed while a tap's close is pending closes once.
    CancelInvoke();
    closePending_ = false;
    if (temp_clickProductIterm && needRefsh) {
        temp_clickProductIterm = false;
        // Dropped quietly: the next showing reloads without it.
        ProductPanelData::Instance().search.clear();
        ProductCategoryManager::Instance().Search("");
    } else {
        // The tiles are kept for the next showing, unless hiding the panel below interrupts a
        // load, in which case OnDisable sets this again.
        needRefsh = false;
    }
    ProductItem* picked = ProductItemSelect.get();
    // Sent before the selection is cleared and the panel hidden. Closing without a pick sends an
    // empty value, so a receiver must test for one before casting it to ProductItem*.
    EventManager::Instance().TriggerEvent(EventKey::OnProductPanelClose,
                                          picked ? std::any(picked) : std::any());
    ProductItemSelect = nullptr;
    gameObject()->SetActive(false);
}

// Brings the filter into a consistent state and then hands it to the query in one call. The brand
// is checked first, because the life style is checked against whatever brand is left.
void ProductPanel::OnFilterChange(std::int32_t kind, const std::string&) {
    SetActive(EmptyObject, false);
    ProductCategoryManager& filter = ProductCategoryManager::Instance();
    ProductPanelData& query = ProductPanelData::Instance();
    if (!filter.IsContainBrand(filter.Brand())) filter.Brand("");
    if (!filter.IsBrandContainLifeStyle(filter.Brand())) filter.LifeStyle("");
    // The query still holds the module of the last applied filter here, so this comparison has to
    // come before SomeValueChange. A new module starts without brand and life style.
    if (filter.Module() != query.Module()) {
        filter.Brand("");
        filter.LifeStyle("");
    }
    query.SomeValueChange(true, filter.Module(), true, filter.Brand(), true, filter.Function(), true,
                          filter.Search(), true, filter.LifeStyle());
    InitFiter();
    // OnSearch passes 2. After a pick, Close uses this mark to drop the search text, and the next
    // OnEnable then reloads the list.
    if (kind == 2) needRefsh = true;
}

// The text passed in is not used: OnFilterChange reads it from the filter.
void ProductPanel::OnSearch(const std::string&) {
    RemovePrefab(PrefabType::Search);
    OnFilterChange(2, "");
}

void ProductPanel::SrarchClose() {
    // The filter and the query each hold the text, so both are emptied; otherwise the next filter
    // change would copy it back into the query.
    ProductCategoryManager::Instance().Search("");
    ProductPanelData::Instance().Search("");
    InitFiter();
}

void ProductPanel::OnFunction() {
    AddPrefab(PrefabType::Function);
}

void ProductPanel::OnBrand() {
    AddPrefab(PrefabType::Brand);
}

void ProductPanel::Search() {
    AddPrefab(PrefabType::Search);
}

// Shows what the query holds, which is the applied filter, and not a choice still open in a
// sub-panel. A module without an icon clears the picture.
void ProductPanel::InitFiter() {
    if (!BtnFunction) return;
    const ProductPanelData& query = ProductPanelData::Instance();
    if (auto* label = BtnFunction->GetComponentInChildren<engine::Text>(true))
        ExtensionMethods::SetText(*label,
                                  ProductCategoryManager::Instance().GetFunctionName(query.Function(), true));
    if (engine::Transform* icon = BtnFunction->transform()->Find("Image"))
        if (auto* image = icon->gameObject()->GetComponent<engine::Image>()) {
            const auto& icons = ProductPanelData::Instance().Icons();
            const auto found = icons.find(query.Module());
            image->sprite = found == icons.end() ? nullptr : found->second;
        }
    for (const engine::Ref<app::Filteritems>& row : {Filteritems, FilteritemsTwo})
        if (row) row->InitData();
}

void ProductPanel::AddPrefab(PrefabType type) {
    engine::SceneObject* panel = type == PrefabType::Search     ? Panel_Sreach()
                                 : type == PrefabType::Function ? Panel_SelectFunction()
                                                                : Panel_Brand_LiefStyle();
    // The sub-panel is made before its holder is shown, so a failure does not leave an empty
    // holder over the catalogue.
    if (!panel || !PrefabController) return;
    PrefabController->gameObject()->SetActive(true);
    Stretch(*PrefabController->gameObject());
    panel->SetActive(true);
}

void ProductPanel::RemovePrefab(PrefabType type) {
    if (PrefabController) PrefabController->gameObject()->SetActive(false);
    if (type == PrefabType::Brand) {
        // Made anew for each opening.
        if (panel_Brand_LiefStyle) engine::Destroy(panel_Brand_LiefStyle.get());
        panel_Brand_LiefStyle = nullptr;
        return;
    }
    // Search and function panels are only hidden, and the next opening uses them again.
    SetActive(type == PrefabType::Search ? panel_Sreach : panel_SelectFunction, false);
}

engine::SceneObject* ProductPanel::Panel_Brand_LiefStyle() {
    if (panel_Brand_LiefStyle) return panel_Brand_LiefStyle.get();
    engine::SceneObject* object =
        SubPanel(panel_Brand_LiefStyle, "Prefabs/ProductPanel/Panel_Brand_LiefStyle");
    if (auto* sub = object ? object->GetComponent<PanelBrandLiefStyle>() : nullptr)
        sub->OnCloseEvent = [self = engine::Ref<ProductPanel>(this)](const std::string&, const std::string&,
                                                                     bool isExe) {
            if (self) self->OnBrandPanelClose(isExe);
        };
    return object;
}

engine::SceneObject* ProductPanel::Panel_SelectFunction() {
    // Returns early for an existing panel, since going on would add the search button's listener a
    // second time.
    if (panel_SelectFunction) return panel_SelectFunction.get();
    engine::SceneObject* object = SubPanel(panel_SelectFunction, "Prefabs/ProductPanel/Panel_SelectFunction");
    auto* sub = object ? object->GetComponent<PanelSelectFunction>() : nullptr;
    if (!sub) return object;
    const engine::Ref<ProductPanel> self(this);
    sub->productPanel = this;
    sub->OnCloseEvent = [self](bool isExe) {
        if (self) self->OnFunctionPanelClose(isExe);
    };
    if (sub->Button_Search)
        sub->Button_Search->onClick.Add([self] {
            if (!self) return;
            // The order matters: both calls switch the same holder, and removing last would hide
            // the search panel just opened.
            self->RemovePrefab(PrefabType::Function);
            self->AddPrefab(PrefabType::Search);
        });
    return object;
}

void ProductPanel::OnBrandPanelClose(bool isExe) {
    RemovePrefab(PrefabType::Brand);
    if (isExe) return OnFilterChange(1, "");
    const ProductPanelData& query = ProductPanelData::Instance();
    ProductCategoryManager& filter = ProductCategoryManager::Instance();
    // Cancelled: the filter goes back to the values in the query, which undoes choices that were
    // not applied.
    filter.Brand(query.Brand());
    filter.LifeStyle(query.LifeStyle());
}

void ProductPanel::OnFunctionPanelClose(bool isExe) {
    if (isExe)
        OnFilterChange(1, "");
    else
        ProductCategoryManager::Instance().Module(ProductPanelData::Instance().Module());
    RemovePrefab(PrefabType::Function);
}

engine::SceneObject* ProductPanel::Panel_Sreach() {
    return SubPanel(panel_Sreach, "Prefabs/ProductPanel/Panel_Sreach");
}

// Makes the panel on first use and keeps it in the caller's reference. After a failure that
// reference stays null, so the next opening tries again.
engine::SceneObject* ProductPanel::SubPanel(engine::Ref<engine::SceneObject>& panel, std::string_view path) {
    if (panel) return panel.get();
    panel = engine::Resources::Instantiate(path, PrefabController.get());
    if (!panel) {
        engine::Debug::LogError("ProductPanel: the sub-panel \"" + std::string(path) +
                                "\" could not be made; is its template registered?");
        return nullptr;
    }
    Stretch(*panel);
    return panel.get();
}

// Ends a load that makes no tiles; one with tiles is ended by InitChildItem. With showEmpty false
// the empty notice is left as it was, not hidden.
void ProductPanel::EndLoad(bool showEmpty) {
    if (ScrollRect_Product) ScrollRect_Product->Enable = true;
    finishOnePage = true;
    SetActive(LoadPanel, false);
    if (showEmpty) SetActive(EmptyObject, true);
}

void ProductPanel::ClearTiles() {
    for (const engine::Ref<engine::SceneObject>& tile : productList)
        if (tile) engine::Destroy(tile.get());
    productList.clear();
}

void ProductPanel::SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

} // namespace app
