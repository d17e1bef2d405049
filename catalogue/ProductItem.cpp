/*
 * Fills a catalogue tile from a JSON list entry and runs its taps. InitData and
 * InitData_RelatedGoods check the entry, fill productItemData and request the thumbnail through
 * InitResource. OnClick either reports the pick at once or, with isDownModel set, calls Download,
 * which fetches the description and then the model files before it reports or refreshes the tile.
 * downloading_, described_ and agent_ track that request, and Update watches them so that a lost
 * description frees the tile. The callbacks hold a Ref to the tile and do nothing once it is gone.
 */
#include "catalogue/ProductItem.h"

#include "engine/core/Debug.h"
#include "framework/utils/NuboUtils.h"
#include "session/CameraSettingData.h"
#include "session/ResourceManager.h"
#include "session/ResourceTool.h"
#include "shell/ExtensionMethods.h"

#include <string>

namespace app {
namespace {

using Json = ProductItem::Json;

std::string Text(const Json* table, std::string_view key) {
    return ExtensionMethods::GetHashtableStringValue(table, key);
}

// A missing or unreadable number becomes 0, so a size with no data at all compares equal to
// Vector3().
engine::Vector3 ReadSize(const Json* table, const char* x, const char* y, const char* z) {
    return {CameraSettingData::ReadFloat(table, x).value_or(0.0f),
            CameraSettingData::ReadFloat(table, y).value_or(0.0f),
            CameraSettingData::ReadFloat(table, z).value_or(0.0f)};
}

engine::Vector3 ModelDataSize(const Json* info) {
    return ReadSize(ExtensionMethods::GetHashtable(info, "model_data"), "model_size-x", "model_size-y",
                    "model_size-z");
}

// "filesrc" present and not null.
bool HasThumbnail(const Json& entry) {
    const auto found = entry.find("filesrc");
    return found != entry.end() && !found->is_null();
}

// What both kinds of entry give the record: a new uid, the kind, the classes, the id, brand and name.
void FillRecord(ProductItemData& record, const Json& entry, const std::string& type, const std::string& id) {
    // Taken anew for each fill, so two tiles of one product still differ.
    record.uid = ProductItemData::NextUid();
    record.type = type;
    record.third_classify = Text(&entry, "third_classify");
    record.classify = Text(&entry, "classify");
    record.id = id;
    record.brand_id = Text(&entry, "brand_id");
    record.name = Text(&entry, "name");
}

void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

template <class T> void Show(const engine::Ref<T>& component, bool shown) {
    if (component) component->gameObject()->SetActive(shown);
}

} // namespace

void ProductItem::Start() {
    button = GetComponent<engine::Button>();
    if (button)
        button->onClick.Add([self = engine::Ref<ProductItem>(this)] {
            if (self) self->OnClick();
        });
    SetStatus();
}

void ProductItem::Update() {
    // The description agent went away without answering: the fetch failed, and a tap may try again.
    if (downloading_ && !described_ && !agent_) {
        // Not reached while the model files load: described_ is true by then, even if the agent is
        // gone.
        downloading_ = false;
        engine::Debug::LogWarning("ProductItem: the model description of " + productItemData.id +
                                  " did not come");
    }
}

bool ProductItem::Describable(const Json& entry, const std::string& type, const std::string& id) {
    if ((type == "sku" || type == "spu") && !id.empty()) return true;
    const std::string why = type.empty() ? "it has no product type"
                            : id.empty() ? "it has no product id"
                                         : "its type \"" + type + "\" is no product type";
    // The replace handler matters for text with broken UTF-8, on which a strict dump would throw.
    engine::Debug::LogError("ProductItem: the list entry " +
                            entry.dump(-1, ' ', false, Json::error_handler_t::replace) +
                            " is skipped: " + why);
    return false;
}

bool ProductItem::InitData(const Json& entry, const Report& report, engine::Vector2 size) {
    const std::string type = Text(&entry, "type");
    // A present "id" is used even when its text is empty; only without that key is "$id" inside
    // "_id" read.
    const std::string id = entry.is_object() && entry.contains("id")
                               ? Text(&entry, "id")
                               : Text(ExtensionMethods::GetHashtable(&entry, "_id"), "$id");
    // Tested before anything is written, so a refused entry leaves the tile unchanged and report
    // uncalled.
    if (!Describable(entry, type, id)) return false;

    data = entry;
    ShowPlaceholder();
    ProductItemData& record = productItemData;
    FillRecord(record, entry, type, id);
    record.brand_log = Text(&entry, "brand_log");
    // Only a JSON true counts; 1 or "true" does not.
    if (const auto moves = entry.find("move_status"); moves != entry.end() && moves->is_boolean() && *moves)
        record.isontables = true;

    Show(feiMaiPin, record.brand_id == feiMaiPinTag);
    if (tname) tname->text = record.name;

    _size = size;
    record.SetProductsType(ExtensionMethods::GetHashtableValue(&entry, "anchor"));
    if (const Json* info = ExtensionMethods::GetHashtable(&entry, "info")) {
        record.Size = ModelDataSize(info);
        record.Sizetype = SizeType::Specification;
        // Falls back only when all three model_size values are 0 or missing: with modelx 600,
        // modely 400 and modelz 750 the size becomes (600, 400, 750), marked Box. One non-zero
        // value, as in (600, 0, 0), keeps Specification.
        if (record.Size == engine::Vector3() && info->contains("modelx")) {
            record.Size = ReadSize(info, "modelx", "modely", "modelz");
            record.Sizetype = SizeType::Box;
        }
    }

    const bool thumbnail = HasThumbnail(entry);
    if (thumbnail) {
        record.imageSrc = Text(&entry, "filesrc");
        InitResource();
    }
    // Tells whether the entry named a thumbnail, not whether the image arrived; the download may
    // still be running.
    if (report) report(thumbnail);
    Show(Custom, record.type == "spu");
    SetStatus();
    return true;
}

// Unlike InitData it reads the id only from "_id", leaves the record's Size alone when the model
// size is zero, and has no modelx fallback.
bool ProductItem::InitData_RelatedGoods(const Json& entry, const Report& report, engine::Vector2 size) {
    const std::string type = Text(&entry, "type");
    const std::string id = Text(ExtensionMethods::GetHashtable(&entry, "_id"), "$id");
    if (!Describable(entry, type, id)) return false;

    data = entry;
    Show(image, false);
    ProductItemData& record = productItemData;
    FillRecord(record, entry, type, id);

    _size = size;
    if (const engine::Vector3 model = ModelDataSize(ExtensionMethods::GetHashtable(&entry, "info"));
        model != engine::Vector3())
        record.Size = model;

    const bool thumbnail = HasThumbnail(entry);
    if (thumbnail) {
        record.imageSrc = Text(&entry, "filesrc");
        record.SetProductsType(ExtensionMethods::GetHashtableValue(&entry, "anchor"));
        InitResource();
    } else {
        Show(zhanwei, true);
        Show(image, false);
    }
    if (report) report(thumbnail);
    SetStatus();
    return true;
}

void ProductItem::InitResource() {
    if (tname) ExtensionMethods::SetText(*tname, productItemData.name);
    // An empty "filesrc" passes HasThumbnail and is caught here, so no request is made for it.
    if (productItemData.imageSrc.empty()) {
        Show(zhanwei, true);
        return;
    }
    // Keyed by the product id: every later tile of the product, of any size, takes it from memory.
    const Json tag = {{"save_key", productItemData.id}};
    ResourceTool::Create("imagezip_" + productItemData.imageSrc)
        ->GetResource(
            productItemData.imageSrc, ResourceType::ImageZip,
            [self = engine::Ref<ProductItem>(this)](const std::string& key) {
                if (self) self->ShowThumbnail(key);
            },
            static_cast<std::int32_t>(_size.x), static_cast<std::int32_t>(_size.y), 500, nullptr, &tag);
}

void ProductItem::ShowThumbnail(const std::string& key) {
    const ResourceManager* cache = ResourceManager::Instance();
    if (!cache || !image) return;
    const auto found = cache->MTextures.find(key);
    // A failed download leaves nothing under the key: the placeholder stays.
    if (found == cache->MTextures.end() || !found->second) return;
    // The texture is set before SetNativeSize, which takes the size from it. The placeholder is
    // hidden last, so each earlier return leaves it as it was.
    image->texture = found->second;
    Show(image, true);
    image->SetNativeSize();
    Show(zhanwei, false);
}

void ProductItem::ShowPlaceholder() {
    if (image) image->texture.reset();
    Show(zhanwei, true);
}

void ProductItem::SetStatus() {
    const ResourceManager* cache = ResourceManager::Instance();
    // False without isDownModel, whatever the cache holds; OnClick uses it to choose between
    // picking and downloading.
    ResourceLoadFinish = isDownModel && cache && cache->CheckProduct(productItemData.id);
    Show(DownTip, false);
    Show(Button_AR, ResourceLoadFinish);
}

void ProductItem::OnClick() {
    if (downloading_) return;
    if (!isDownModel) {
        if (onclick) onclick(*this);
        return;
    }
    if (!ResourceLoadFinish) {
        Show(DownTip, true);
        if (DownTip) DownTip->SetValue(0);
    }
    // Passed by value and so fixed at the tap: a tile without its files only downloads, and a
    // later tap picks it; with the files present, a successful Download ends in onclick.
    Download(ResourceLoadFinish);
}

void ProductItem::Download(bool pick) {
    const engine::Ref<ProductItem> self(this);
    // Both flags are set before the request, so the work of a reply that comes within the call is
    // not overwritten.
    downloading_ = true;
    described_ = false;
    agent_ = ResourceTool::Create("getinfo_" + productItemData.id);
    const bool asked = agent_->GetProductInfo(productItemData, [self, pick](ProductItemData& filled) {
        if (!self) return;
        self->described_ = true;
        // Every listed product has a model: a description without units is a failed reply.
        if (filled.OBJFILES->empty()) {
            self->downloading_ = false;
            engine::Debug::LogWarning("ProductItem: no model units came for " + filled.id);
            return;
        }
        // Copied before DownFile, which runs on the tile's own record and not on the reply's.
        self->productItemData = filled;
        self->productItemData.DownFile(
            [self, pick](int done, int total) {
                // The cast makes 3 of 4 give 0.75, where integer division would give 0. A pick
                // shows no progress.
                if (self && !pick && self->DownTip) self->DownTip->SetValue(static_cast<float>(done) / total);
            },
            [self, pick] {
                if (!self) return;
                // Cleared before onclick, so the tile takes taps again whatever the handler does.
                self->downloading_ = false;
                self->RecordUse();
                if (pick) {
                    if (self->onclick) self->onclick(*self);
                } else {
                    self->SetStatus();
                }
            });
    });
    // A request that was not accepted would leave the tile ignoring taps, so it is freed here.
    if (!asked) downloading_ = false;
}

void ProductItem::RecordUse() const {
    ResourceManager* cache = ResourceManager::Instance();
    if (!cache) {
        engine::Debug::LogError("ProductItem: no local index, the use of " + productItemData.id +
                                " is not recorded");
        return;
    }
    const std::string now =
        std::to_string(Nubo::Utils::NuboUtils::ConvertDateTimeInt(Nubo::Utils::DateTime::Now()));
    // The row is the index's memory mirror: changed in place, then written.
    if (DBProduct* row = cache->GetProductByName(productItemData.id)) {
        // A repeated use raises the count and renews the time; a first use adds a row with a count
        // of 1.
        ++row->UseCount;
        row->UseTime = now;
        cache->UpdateProduct(*row);
    } else {
        cache->AddProduct({productItemData.id, now, 1});
    }
}

} // namespace app
