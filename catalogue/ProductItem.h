#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "models/DownLoadTip.h"
#include "session/ProductItemData.h"
#include "session/ResourceTool.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace app {

// One product tile of the catalogue or of the related-goods strip: thumbnail, name and badges. It
// turns a product-list entry into the product record that a pick hands on. In download mode the
// product's files are fetched by a first tap, and only a later tap reports the tile.
class ProductItem : public engine::Component {
  public:
    using Json = nlohmann::ordered_json;
    using Report = std::function<void(bool hasThumbnail)>;

    bool isDownModel = false;
    engine::Ref<DownLoadTip> DownTip;
    engine::Ref<engine::Button> Button_AR;
    engine::Ref<engine::SceneObject> Custom; // may be absent
    engine::Ref<engine::RawImage> image;
    engine::Ref<engine::Text> tname;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::SceneObject> zhanwei;
    bool ResourceLoadFinish = false;
    ProductItemData productItemData;
    Json data;
    engine::Vector2 _size;
    std::function<void(ProductItem&)> onclick;
    engine::Ref<engine::SceneObject> feiMaiPin;
    std::string feiMaiPinTag = "Lumora"; // the brand of the app's own items, which are not for sale

    // Fills the tile from a product-list entry and reports at once whether a thumbnail is coming.
    // An entry without a product type or without any id can never be described: it is refused with
    // a logged error, the tile left unfilled, nothing reported, and false returned, so that the owner
    // drops the tile.
    bool InitData(const Json& entry, const Report& report, engine::Vector2 size);
    // The same for a related-goods entry, whose id is only "_id"."$id".
    bool InitData_RelatedGoods(const Json& entry, const Report& report, engine::Vector2 size);
    // Fits the name and fetches the thumbnail, once per product id and run.
    void InitResource();
    // The download-mode badges, from whether the local index lists the product.
    void SetStatus();
    // The tile's tap. In download mode a tap while the product's files are still coming is ignored.
    void OnClick();

    // True while a download-mode tap's fetch runs.
    bool Downloading() const { return downloading_; }

  protected:
    // Binds the tile's own button.
    void Start() override;
    void Update() override;

  private:
    // An "sku" or "spu" type and an id, which a description needs; false with a logged error otherwise.
    static bool Describable(const Json& entry, const std::string& type, const std::string& id);
    void ShowThumbnail(const std::string& key);
    void ShowPlaceholder();
    // Fetches the model description and then every file of it, and records the use; then a pick
    // reports the tile, a first download shows the AR badge.
    void Download(bool pick);
    void RecordUse() const;

    bool downloading_ = false;
    bool described_ = false;          // the running download's description has come
    engine::Ref<ResourceTool> agent_; // the running download's description agent
};

} // namespace app
