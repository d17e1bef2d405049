#pragma once

#include "catalogue/Filteritems.h"
#include "catalogue/ProductItem.h"
#include "editing/ProductItemType.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "session/ProductPanelData.h"
#include "shell/MScrollView.h"
#include "shell/MToggle.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace app {

enum class PrefabType { Search = 0, Function = 1, Brand = 2 };

// The catalogue: a scrolling list of product tiles, filled one page of the product list at a time
// and reloaded from the top whenever the query changes. A tapped tile closes the panel and goes to
// whoever listens for the close on the event bus. Made once per scene and shown again by activation.
class ProductPanel : public engine::Component {
  public:
    using Json = nlohmann::ordered_json;

    static constexpr std::string_view kTemplate = "Prefabs/ProductPanel/ProductPanel";
    static constexpr std::string_view kTileTemplate = "Prefabs/ProductPanel/ProductItem";

    engine::Ref<engine::SceneObject> LoadPanel; // stays at the list's end while pages are to come
    ProductItemType productItemType = ProductItemType::Normal;
    engine::Ref<engine::Transform> ProductControler; // parent of the tiles
    engine::Ref<MScrollView> ScrollRect_Product;
    engine::Ref<ProductItem> ProductItemSelect; // tapped since the last close
    engine::Ref<MToggle> Btn_Productlibrary;
    engine::Ref<engine::Button> Btn_Customized, Btn_Collection, Btn_UseHistory;
    engine::Ref<engine::SceneObject> EmptyObject;
    engine::Ref<engine::SceneObject> NoMoreObject;
    engine::Ref<engine::Button> toTop;
    engine::RoutineHandle nomoreproduct_Enum = 0;
    engine::Ref<app::Filteritems> Filteritems;       // the chip row over the list once it is scrolled
    engine::Ref<app::Filteritems> FilteritemsTwo;    // the chip row under the category chip
    engine::Ref<engine::SceneObject> BtnFunction;    // the category chip: a text and a child "Image"
    engine::Ref<engine::Transform> PrefabController; // holder of the open sub-panel
    engine::Ref<engine::Button> Button_Search, Button_Close;
    bool needRefsh = false;                                    // the next activation reloads from the top
    bool finishOnePage = true;                                 // no page load in progress
    std::vector<engine::Ref<engine::SceneObject>> productList; // the tiles, in list order
    bool temp_clickProductIterm = false;
    bool islast = false; // the server said no further page exists

    // Makes the panel from its template under parent, keeping its local placement; null with a
    // logged error when the template cannot be made.
    static ProductPanel* Show(engine::Transform* parent, ProductItemType mode);

    // Binds the buttons and makes this panel the query's listener.
    void Init();
    // Hands the tapped tile (or nothing) over the bus and hides the panel.
    void Close();
    // The query changed: back to the top, no tiles, and page 0 of the new query loaded. A page
    // on its way or being shown for the old query is dropped.
    void OnMtoggleChange(CategoryType type, const std::string& value);
    void ToTop();
    // Sends the query's current page once the category tree is there; refused while a page loads.
    void InitOnePageiItem();
    // The list reached its bottom: the next page, or the end banner after the last. The answer
    // re-arms the list's end detection.
    bool AddElement(engine::ScrollRect& scroll);
    void OnScrollOverLimit(bool over);
    // A tile was tapped; taps while the close is pending are ignored.
    void OnClick_ProductItem(ProductItem& item);
    // A committed filter change (kinds 0 category, 1 brand or lifestyle, 2 search, 3 all brands).
    void OnFilterChange(std::int32_t kind, const std::string& value);
    void OnSearch(const std::string& text);
    void SrarchClose();
    void OnFunction();
    void OnBrand();
    void Search();
    void InitFiter();

    void AddPrefab(PrefabType type);
    void RemovePrefab(PrefabType type);
    // The sub-panels, made from their templates on first access; null with a logged error while a
    // template is not there.
    engine::SceneObject* Panel_Brand_LiefStyle();
    engine::SceneObject* Panel_SelectFunction();
    engine::SceneObject* Panel_Sreach();

  protected:
    void OnEnable() override;
    // The first page.
    void Start() override;
    // Routines end with the panel; a load cut short must not keep the next one refused.
    void OnDisable() override;

  private:
    engine::Routine SendWhenReady();
    void OnPage(std::uint64_t generation, const Json* val);
    void OnPageFailed(std::uint64_t generation, const std::string& error);
    // A reply for a load that a reload has replaced: the reload's own request goes now.
    bool Stale(std::uint64_t generation);
    engine::Routine InitChildItem(Json list);
    engine::Routine NoMore_Anim();
    void RestartNoMore();
    // The load is over: scroll end re-armed, nothing loading, the indicator gone.
    void EndLoad(bool showEmpty);
    void ClearTiles();
    engine::SceneObject* SubPanel(engine::Ref<engine::SceneObject>& panel, std::string_view path);
    // The sub-panels' close hand-backs: a commit reloads, anything else puts the query's values back.
    void OnBrandPanelClose(bool isExe);
    void OnFunctionPanelClose(bool isExe);
    static void SetActive(const engine::Ref<engine::SceneObject>& object, bool active);

    bool waiting_ = false;         // a load waits for the category tree
    bool inFlight_ = false;        // a request is on its way
    bool reloadPending_ = false;   // a reload waits for the request on its way to come back
    std::uint64_t generation_ = 0; // raised by every reload; older replies are dropped
    engine::RoutineHandle tiles_ = 0;
    bool closePending_ = false;
    engine::Ref<engine::SceneObject> panel_Brand_LiefStyle, panel_SelectFunction, panel_Sreach;
    engine::Event<std::string>::Id searchId_ = 0;
    engine::Event<std::int32_t, std::string>::Id filterId_ = 0;
};

} // namespace app
