/*
 * Converts placed products between three forms: the live record, a Product whose pose is held as
 * text, and the JSON of a local draft. Saving goes from FromRecord to ToJson, reopening from
 * FromJson to ToRecord. Two field tables pair JSON keys with member pointers and drive both JSON
 * directions, so a key cannot be written under one name and read under another. The record
 * conversions copy field by field and have to be kept in step with those tables by hand.
 */
#include "session/LocalDataBean.h"

#include "session/CameraSettingData.h"
#include "shell/ExtensionMethods.h"
#include "shell/FormatNumber.h"

#include <array>
#include <charconv>
#include <utility>

namespace app {
namespace {

using Json = LocalDataBean::Json;

std::string Text(const Json& table, const char* key) {
    return ExtensionMethods::GetHashtableStringValue(&table, key);
}

// The fallback is returned only when isKeyNull reports the key as null; otherwise the stored value
// is converted.
std::int32_t Int(const Json& table, const char* key, std::int32_t fallback) {
    return ExtensionMethods::isKeyNull(&table, key) ? fallback
                                                    : ExtensionMethods::GetHashtableValue(&table, key);
}

// Text that does not parse becomes 0, so one bad coordinate does not stop the product from being
// restored.
float Float(const std::string& text) {
    return CameraSettingData::ParseFloat(text).value_or(0.0f);
}

// The integer fields of a product, one table for writing and reading.
template <class P> auto IntFields(P& p) {
    return std::array{std::pair{"productsType", &p.productsType},
                      std::pair{"Scale", &p.Scale},
                      std::pair{"Length", &p.Length},
                      std::pair{"Width", &p.Width},
                      std::pair{"Heigth", &p.Heigth},
                      std::pair{"Brightness", &p.Brightness},
                      std::pair{"High", &p.High}};
}

// A new text member needs a row here to reach the draft, and a line in both FromRecord and
// ToRecord to reach the record. "order" is absent because it holds arbitrary JSON and is handled
// separately.
template <class P> auto TextFields(P& p) {
    return std::array{std::pair{"uid", &p.uid},
                      std::pair{"model_Position_x", &p.model_Position_x},
                      std::pair{"model_Position_y", &p.model_Position_y},
                      std::pair{"model_Position_z", &p.model_Position_z},
                      std::pair{"model_angle_x", &p.model_angle_x},
                      std::pair{"model_angle_y", &p.model_angle_y},
                      std::pair{"model_angle_z", &p.model_angle_z},
                      std::pair{"model_scale_x", &p.model_scale_x},
                      std::pair{"model_scale_y", &p.model_scale_y},
                      std::pair{"model_scale_z", &p.model_scale_z},
                      std::pair{"type", &p.type},
                      std::pair{"name", &p.name},
                      std::pair{"id", &p.id},
                      std::pair{"brand_id", &p.brand_id},
                      std::pair{"imageSrc", &p.imageSrc},
                      std::pair{"third_classify", &p.third_classify},
                      std::pair{"classify", &p.classify},
                      std::pair{"Category", &p.Category}};
}

} // namespace

// The pose comes from the arguments and not from the item's own model_Position, model_angle and
// model_scale, so the caller decides which pose is saved and must convert it first.
Product Product::FromRecord(const ProductItemData& item, engine::Vector3 position, engine::Vector3 angle,
                            engine::Vector3 scale) {
    Product p;
    p.uid = std::to_string(item.uid);
    p.model_Position_x = FormatNumber(position.x);
    p.model_Position_y = FormatNumber(position.y);
    p.model_Position_z = FormatNumber(position.z);
    p.model_angle_x = FormatNumber(angle.x);
    p.model_angle_y = FormatNumber(angle.y);
    p.model_angle_z = FormatNumber(angle.z);
    p.model_scale_x = FormatNumber(scale.x);
    p.model_scale_y = FormatNumber(scale.y);
    p.model_scale_z = FormatNumber(scale.z);
    p.type = item.type;
    p.name = item.name;
    p.id = item.id;
    p.brand_id = item.brand_id;
    p.imageSrc = item.imageSrc;
    p.third_classify = item.third_classify;
    p.classify = item.classify;
    p.Category = item.Category;
    // Without an order in the record the optional stays empty, and ToJson then writes null.
    if (item.order()) p.order = *item.order();
    // The draft's number is one above the record's: 0 in the record is stored as 1.
    p.productsType = item.productsType() + 1;
    p.Scale = item.Scale;
    p.Length = item.Length;
    p.Width = item.Width;
    p.Heigth = item.Heigth;
    p.Brightness = item.Brightness;
    p.High = item.High;
    return p;
}

ProductItemData Product::ToRecord() const {
    ProductItemData item;
    item.sourceIndex = 2;
    // from_chars skips no blanks and reports where it stopped. "42" gives 42; "42a" also parses as
    // 42 but stops early, and an empty or overflowing text sets error, so these cases take a fresh
    // uid below.
    const auto [end, error] = std::from_chars(uid.data(), uid.data() + uid.size(), item.uid);
    // A uid that does not read back still needs to be one of its own.
    if (error != std::errc() || end != uid.data() + uid.size()) item.uid = ProductItemData::NextUid();
    item.model_Position = {Float(model_Position_x), Float(model_Position_y), Float(model_Position_z)};
    item.model_angle = {Float(model_angle_x), Float(model_angle_y), Float(model_angle_z)};
    item.model_scale = {Float(model_scale_x), Float(model_scale_y), Float(model_scale_z)};
    item.type = type;
    item.name = name;
    item.id = id;
    item.brand_id = brand_id;
    item.imageSrc = imageSrc;
    item.third_classify = third_classify;
    item.classify = classify;
    item.Category = Category;
    // Passes a pointer into this Product, or null when it has no order.
    item.SetOrder(order ? &*order : nullptr);
    item.SetProductsType(productsType);
    item.Scale = Scale;
    item.Length = Length;
    item.Width = Width;
    item.Heigth = Heigth;
    item.Brightness = Brightness;
    item.High = High;
    return item;
}

// ordered_json keeps insertion order, so a product is written as its texts, then "order", then its
// integers.
Json LocalDataBean::ToJson() const {
    Json list = Json::array();
    for (const Product& p : products) {
        Json entry = Json::object();
        for (const auto& [key, field] : TextFields(p))
            entry[key] = *field;
        // Both branches must be of type Json, hence the wrapped nullptr. The key is written even
        // when there is no order.
        entry["order"] = p.order ? *p.order : Json(nullptr);
        for (const auto& [key, field] : IntFields(p))
            entry[key] = *field;
        list.push_back(std::move(entry));
    }
    // A braced list whose elements are all pairs starting with a string becomes a JSON object, not
    // an array.
    return {{"add_type", add_type},
            {"type", type},
            {"savename", savename ? Json(*savename) : Json(nullptr)},
            {"slide_page_id", slide_page_id},
            {"products", std::move(list)}};
}

// The shape of "products" is checked before any field is read, and a single entry that is no
// object rejects the whole draft, so the caller never gets part of a product list. why is written
// only on failure.
std::optional<LocalDataBean> LocalDataBean::FromJson(const Json& draft, std::string& why) {
    if (!draft.is_object()) {
        why = "the draft is not a JSON object";
        return std::nullopt;
    }
    const auto products = draft.find("products");
    if (products != draft.end() && !products->is_null() && !products->is_array()) {
        why = "the draft's \"products\" is not a list";
        return std::nullopt;
    }
    LocalDataBean bean;
    // The null test keeps the default "soft" when the key is missing.
    if (!ExtensionMethods::isKeyNull(&draft, "add_type")) bean.add_type = Text(draft, "add_type");
    bean.type = Text(draft, "type");
    // Stays empty when absent, so a draft without a save name remains distinct from one whose name
    // is an empty text.
    if (!ExtensionMethods::isKeyNull(&draft, "savename")) bean.savename = Text(draft, "savename");
    bean.slide_page_id = Text(draft, "slide_page_id");
    // A missing or null list is a valid draft with no products.
    if (products == draft.end() || products->is_null()) return bean;
    for (const Json& entry : *products) {
        if (!entry.is_object()) {
            why = "a product of the draft is not a JSON object";
            return std::nullopt;
        }
        // The reference and the field pointers taken from it hold only for this pass, since the
        // next emplace_back may move the vector's elements.
        Product& p = bean.products.emplace_back();
        for (const auto& [key, field] : TextFields(p))
            *field = Text(entry, key);
        if (const Json* order = ExtensionMethods::GetHashtable(&entry, "order")) p.order = *order;
        // The member's current value is the fallback, so an entry without "Scale" keeps 100 and
        // one without "Brightness" keeps 29.
        for (const auto& [key, field] : IntFields(p))
            *field = Int(entry, key, *field);
    }
    return bean;
}

} // namespace app
