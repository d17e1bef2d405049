/*
 * Fills the list of a design's products and converts vectors and heights to the record's form.
 * InitData empties LoginProductData, fills it from the local draft or else through FromReply, and
 * then calls the DataManager's perfectCameraSettingData on the result. FromReply joins each
 * placement under the camera options with the entry of the same id in the reply's list. A
 * malformed number falls back to a default for its own field and does not reject the product.
 */
#include "session/CameraSettingData.h"

#include "engine/core/Debug.h"
#include "engine/core/RunContext.h"
#include "session/DataManager.h"
#include "session/LocalDataBean.h"
#include "session/ResourceManager.h"
#include "session/SceneDataController.h"
#include "shell/ExtensionMethods.h"
#include "shell/FormatNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>

namespace app {
namespace {

using Json = CameraSettingData::Json;

std::string Text(const Json* table, std::string_view key) {
    return ExtensionMethods::GetHashtableStringValue(table, key);
}

// Components as text; Numbers below keeps them as JSON numbers, so the two are not interchangeable
// for a reader that expects one kind.
Json Texts(engine::Vector3 v) {
    return {{"x", FormatNumber(v.x)}, {"y", FormatNumber(v.y)}, {"z", FormatNumber(v.z)}};
}

Json Numbers(engine::Vector3 v) {
    return {{"x", v.x}, {"y", v.y}, {"z", v.z}};
}

// An integer field that is set only when the reply holds an integer there.
void ReadInt(const Json* table, std::string_view key, std::int32_t& field) {
    const std::string text = Text(table, key);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be an integer in range: "12" is stored, while "12.5", "12cm", an empty
    // text or a value beyond 32 bits leaves the field's default.
    if (!text.empty() && error == std::errc() && end == text.data() + text.size()) field = value;
}

// Centimetres above the room's floor, halves to the even neighbour.
std::int32_t HeightAboveFloor(const ProductItemData& item) {
    const SceneDataController* scene = SceneDataController::Instance();
    const float floor = scene->pointers.empty() ? 0.0f : scene->pointers.front().y;
    // The record holds millimetres and the floor point metres, so both are brought to centimetres.
    // A z of 1200 over a floor at 0.2 gives 120 - 20 = 100; for type 2 with Size.z 300 another 30
    // comes off, leaving 70 at scale 1.
    float height = item.model_Position.z / 10 - floor * 100;
    if (item.productsType() == 2) height -= item.Size.z / 10;
    const float high = std::nearbyint(height / scene->scale);
    // A position from a reply may lie far beyond any room: clamp rather than overflow.
    if (!std::isfinite(high)) return 0;
    // The limits are compared as double because float cannot hold INT32_MAX: it would round up to
    // 2147483648, which no longer fits the result.
    return static_cast<std::int32_t>(
        std::clamp(static_cast<double>(high), double(INT32_MIN), double(INT32_MAX)));
}

} // namespace

CameraSettingData& CameraSettingData::Instace() {
    return engine::RunContext::Get<CameraSettingData>();
}

std::optional<float> CameraSettingData::ParseFloat(std::string_view text) {
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing text, an empty text and NaN are refused, so "1.5m" gives no value. Infinity does
    // pass, which is why HeightAboveFloor tests for a finite result.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || std::isnan(value))
        return std::nullopt;
    return value;
}

std::optional<float> CameraSettingData::ReadFloat(const Json* table, std::string_view key) {
    return ParseFloat(Text(table, key));
}

engine::Vector3 CameraSettingData::CreateVector3(const Json* v) {
    // A component that is missing or not a number becomes 0 without affecting the other two.
    return {ReadFloat(v, "x").value_or(0.0f), ReadFloat(v, "y").value_or(0.0f),
            ReadFloat(v, "z").value_or(0.0f)};
}

Json CameraSettingData::ConvertPositionL2R(engine::Vector3 v) {
    return Texts(PositionL2R(v));
}
Json CameraSettingData::ConvertRotaionL2R(engine::Vector3 v) {
    return Texts(RotationL2R(v));
}
Json CameraSettingData::ConvertVector3THashtableZ(engine::Vector3 v) {
    return Numbers(SwapYZ(v));
}
Json CameraSettingData::ConvertVector3THashtable(engine::Vector3 v) {
    // Applies the same rotation conversion as ConvertRotaionL2R, but returns numbers instead of
    // text.
    return Numbers(RotationL2R(v));
}

bool CameraSettingData::IsContainKsy(std::int64_t uid) const {
    for (const ProductItemData& item : *LoginProductData)
        if (item.uid == uid) return true;
    return false;
}

void CameraSettingData::InitData(const Json& reply) {
    LoginProductData->clear();
    DataManager* hub = DataManager::Instance();
    // The draft is used only when it is both asked for and loaded; the reply is then ignored
    // entirely. The stored save name is replaced only if the draft has one.
    if (hub && hub->uselocaldata && hub->localedata) {
        if (hub->localedata->savename) ResourceManager::saveName() = *hub->localedata->savename;
        for (const Product& product : hub->localedata->products)
            LoginProductData->push_back(product.ToRecord());
    } else {
        FromReply(reply);
    }
    // Has to come after the list is filled, from whichever source.
    if (hub) hub->perfectCameraSettingData();
}

void CameraSettingData::FromReply(const Json& reply) {
    const Json* options =
        ExtensionMethods::GetHashtable(ExtensionMethods::GetHashtable(&reply, "camerset"), "options");
    if (!options) return;
    // Maps product ids to their entries in the reply. The pointers stay valid because the reply
    // outlives this call; if an id occurs twice, the later entry wins.
    std::map<std::string, const Json*, std::less<>> details;
    if (const Json* list = ExtensionMethods::GetHashtable(&reply, "list"))
        for (const auto& [key, entry] : list->items())
            if (entry.is_object()) details[Text(&entry, "id")] = &entry;

    for (const auto& [optionKey, option] : options->items()) {
        if (!option.is_object()) continue;
        // Two levels: each option is an object whose object members are the placements. The keys
        // themselves are not used.
        for (const auto& [productKey, entry] : option.items()) {
            if (!entry.is_object()) continue;
            ProductItemData item;
            item.sourceIndex = 2;
            // The product id can repeat when the same product is placed several times, so each
            // placement gets a uid of its own.
            item.uid = ProductItemData::NextUid();
            item.model_Position = CreateVector3(ExtensionMethods::GetHashtable(&entry, "position"));
            item.model_angle = CreateVector3(ExtensionMethods::GetHashtable(&entry, "rotation"));
            item.model_scale = CreateVector3(ExtensionMethods::GetHashtable(&entry, "zoom"));
            // These fields are taken only from JSON strings; a number there leaves the default,
            // and for the id the lookup in details then uses that default.
            for (const auto& [key, field] :
                 {std::pair{"type", &item.type}, std::pair{"name", &item.name}, std::pair{"id", &item.id},
                  std::pair{"brand_id", &item.brand_id}})
                if (const auto found = entry.find(key); found != entry.end() && found->is_string())
                    *field = found->template get<std::string>();
            item.SetOrder(ExtensionMethods::GetHashtable(&entry, "bomorder"));
            if (const auto detail = details.find(item.id); detail != details.end()) {
                const Json* d = detail->second;
                item.imageSrc = Text(d, "pic");
                // A missing or malformed anchor leaves 0, so the product becomes type 0.
                std::int32_t anchor = 0;
                ReadInt(d, "anchor", anchor);
                item.SetProductsType(anchor);
                item.third_classify = Text(d, "product");
                item.classify = Text(d, "classify");
                item.Category = Text(d, "category");
            }
            if (const Json* scale = ExtensionMethods::GetHashtable(&entry, "scale_value")) {
                ReadInt(scale, "scale", item.Scale);
                ReadInt(scale, "long", item.Length);
                ReadInt(scale, "width", item.Width);
                ReadInt(scale, "height", item.Heigth);
            }
            ReadInt(&entry, "brightness_n", item.Brightness);
            // Computed after the position and the type are set, since type 2 measures its height
            // differently.
            item.High = HeightAboveFloor(item);
            LoginProductData->push_back(std::move(item));
        }
    }
}

} // namespace app
