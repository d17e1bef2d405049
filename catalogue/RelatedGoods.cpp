/*
 * Fills a strip with product tiles, one batch at a time. InitListItem empties the strip and asks
 * the server for batch is_first. OnReply then swaps the loading sign for tiles from MakeTile or
 * for the empty sign. OnReplace only moves the batch number and goes through InitListItem again,
 * so the first load and later ones share one path. The product keys set in Show are read by the
 * request that Start sends, so they must be in place before Start runs.
 */
#include "catalogue/RelatedGoods.h"

#include "catalogue/ProductPanel.h"
#include "editing/ProductsController.h"
#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "engine/resources/Resources.h"
#include "session/Interface.h"
#include "shell/EventManager.h"
#include "shell/ExtensionMethods.h"

namespace app {
namespace {

void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

} // namespace

RelatedGoods* RelatedGoods::Show(engine::Transform* parent, std::string sku_id, std::string third_classify) {
    engine::SceneObject* object = engine::Resources::Instantiate(kTemplate, parent);
    auto* strip = object ? object->GetComponent<RelatedGoods>() : nullptr;
    if (!strip) {
        engine::Debug::LogError("RelatedGoods: the strip could not be made from \"" + std::string(kTemplate) +
                                "\"");
        // An object that lacks the component is removed again, so a failed call leaves nothing in
        // the scene.
        if (object) engine::Destroy(object);
        return nullptr;
    }
    strip->sku_id = std::move(sku_id);
    strip->third_classify = std::move(third_classify);
    return strip;
}

void RelatedGoods::OnEnable() {
    // With a total of 1, OnReplace asks for batch 1 again until a reply brings the real total.
    is_first = 1;
    pagetotal = 1;
}

void RelatedGoods::Start() {
    if (ButtoReplace)
        ButtoReplace->onClick.Add([self = engine::Ref<RelatedGoods>(this)] {
            if (self) self->OnReplace();
        });
    InitListItem();
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    // Scales the height to a width of 1024: a 2048 by 1536 screen gives y = -768. A zero width
    // would divide by zero, hence the test.
    transform()->localPosition = {1024, width > 0 ? -1024 * height / width : 0, 0};
}

void RelatedGoods::OnDisable() {
    EventManager::Instance().RemoveListening(EventKey::OnRelatedGoodstItemSelect);
}

void RelatedGoods::InitListItem() {
    for (const engine::Ref<ProductItem>& item : items)
        if (item) engine::Destroy(item->gameObject());
    items.clear();
    SetShown(Loading, true);
    SetShown(Empty, false);
    // If requests 2 and 3 are both out, reply 2 finds request_ at 3 and is dropped, so two batches
    // never mix in items.
    const int asked = ++request_;
    Interface::Create()->getRelatedGoodsRec(sku_id, is_first, third_classify, nullptr,
                                            [self = engine::Ref<RelatedGoods>(this), asked](const Json* val) {
                                                if (self && self->request_ == asked) self->OnReply(val);
                                            });
}

void RelatedGoods::OnReply(const Json* val) {
    SetShown(Loading, false);
    // This exit leaves pagetotal as it was, so OnReplace can still step on after a failed batch.
    if (!val || !val->is_object() || val->empty()) {
        SetShown(Empty, true);
        return;
    }
    const auto total = val->find("pagetotal");
    // A missing or non-integer total counts as one batch, which makes OnReplace wrap to 1.
    pagetotal = total != val->end() && total->is_number_integer()
                    ? ExtensionMethods::GetHashtableValue(val, "pagetotal")
                    : 1;
    const Json* list = ExtensionMethods::GetHashtableArray(val, "list");
    SetShown(Empty, !list || list->empty());
    if (!list) return;
    for (const Json& entry : *list)
        if (ProductItem* tile = MakeTile(entry)) items.emplace_back(tile);
}

ProductItem* RelatedGoods::MakeTile(const Json& entry) {
    const ProductsController* controller = ProductsController::Instance();
    const bool download = controller && controller->productItemType == ProductItemType::DownTip;
    const ProductItem* source = (download ? Item_AR : Item_Normal).get();
    // AR tiles go into the normal template's row too; the chosen template only supplies the tag
    // below.
    engine::Transform* row = Item_Normal ? Item_Normal->transform()->parent() : transform();
    // Tiles are made from the tile template rather than copied: a copy's parts would still be the
    // template's.
    engine::SceneObject* object = engine::Resources::Instantiate(ProductPanel::kTileTemplate, row);
    ProductItem* tile = object ? object->GetComponent<ProductItem>() : nullptr;
    if (!tile) {
        engine::Debug::LogError("RelatedGoods: no tile could be made from \"" +
                                std::string(ProductPanel::kTileTemplate) + "\"");
        if (object) engine::Destroy(object);
        return nullptr;
    }
    if (source) tile->feiMaiPinTag = source->feiMaiPinTag;
    tile->isDownModel = download;
    const bool filled = tile->InitData_RelatedGoods(entry,
                                                    [](bool hasThumbnail) {
                                                        if (!hasThumbnail)
                                                            engine::Debug::Log("this pis is null");
                                                    },
                                                    {kTileSize, kTileSize});
    // An entry that cannot fill its tile costs just that tile, since OnReply skips the null and
    // goes on.
    if (!filled) {
        engine::Destroy(object);
        return nullptr;
    }
    tile->onclick = [self = engine::Ref<RelatedGoods>(this)](ProductItem& item) {
        if (self) self->OnClick_ProductItem(item);
    };
    object->SetActive(true);
    return tile;
}

void RelatedGoods::OnReplace() {
    // With three batches the number runs 1, 2, 3, 1.
    is_first = is_first + 1 > pagetotal ? 1 : is_first + 1;
    InitListItem();
}

void RelatedGoods::OnClick_ProductItem(ProductItem& tile) {
    // The any holds a ProductItem*, and a listener must cast to exactly that type. The next
    // InitListItem destroys the tile, so the pointer must not be kept.
    EventManager::Instance().TriggerEvent(EventKey::OnRelatedGoodstItemSelect, std::any(&tile));
}

} // namespace app
