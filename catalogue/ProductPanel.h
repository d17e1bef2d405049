#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ScrollRect.h"
#include "session/ProductPanelData.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace app {

// The catalogue: a scrolling list of product tiles, filled one page of the product list at a time
// and reloaded from the top whenever the query changes.
class ProductPanel : public engine::Component {
  public:
    using Json = nlohmann::ordered_json;

    engine::Ref<engine::ScrollRect> ScrollRect_Product;
    engine::Ref<engine::Transform> ProductControler;           // parent of the tiles
    bool finishOnePage = true;                                 // no page load in progress
    std::vector<engine::Ref<engine::SceneObject>> productList; // the tiles, in list order

    // Makes this panel the query's listener.
    void Init();
    // The query changed: back to the top, no tiles, and the query's page loaded. While a page is
    // loading the tiles still go, but no second request starts.
    void OnMtoggleChange(CategoryType type, const std::string& value);
    void ToTop();
    // Sends the query's current page once the category tree is there; refused while a page loads.
    void InitOnePageiItem();

  protected:
    // The first page.
    void Start() override;
    // A load still waiting to be sent ends with the panel, so that the next one is not refused.
    void OnDisable() override;

  private:
    engine::Routine SendWhenReady();
    void OnPage(const Json* val);

    bool waiting_ = false; // a load waits for the category tree
};

} // namespace app
