#pragma once

#include "catalogue/ProductItem.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// The product card's strip of related products: pages through the server's recommendations for the
// card's product batch by batch and reports a tapped tile on the event bus.
class RelatedGoods : public engine::Component {
  public:
    using Json = nlohmann::ordered_json;
    static constexpr std::string_view kTemplate = "Prefabs/RelatedGoods";
    static constexpr float kTileSize = 220;

    engine::Ref<engine::Button> ButtoReplace;
    // The tile templates of the editor and of AR mode, hidden; the batch's tiles go beside them.
    engine::Ref<ProductItem> Item_Normal;
    engine::Ref<ProductItem> Item_AR;
    engine::Ref<engine::SceneObject> Loading;
    engine::Ref<engine::SceneObject> Empty;
    engine::Ref<engine::Button> scrollUp;
    std::string sku_id;
    std::string third_classify;
    // The 1-based batch shown, and the number of batches the server reported.
    int is_first = 1;
    int pagetotal = 1;
    std::vector<engine::Ref<ProductItem>> items;

    // The strip made under parent for the product; none, with an error, when it cannot be made.
    static RelatedGoods* Show(engine::Transform* parent, std::string sku_id, std::string third_classify);
    // Asks for the current batch; only the reply to the latest request is shown.
    void InitListItem();
    // The next batch, after the last the first.
    void OnReplace();
    void OnClick_ProductItem(ProductItem& tile);

  protected:
    void OnEnable() override;
    void Start() override;
    // Whoever registered it, the pick's listener goes with the strip.
    void OnDisable() override;

  private:
    void OnReply(const Json* val);
    // A tile for the entry beside the templates; none when the entry cannot be described.
    ProductItem* MakeTile(const Json& entry);

    int request_ = 0; // numbers the requests, so that a superseded reply is known
};

} // namespace app
