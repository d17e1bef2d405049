#pragma once

#include "engine/math/Vector3.h"
#include "session/ProductItemData.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace app {

// One placed product of the local draft, in server units (millimetres, z up; degrees) as texts.
struct Product {
    using Json = nlohmann::ordered_json;

    std::string uid;
    std::string model_Position_x, model_Position_y, model_Position_z;
    std::string model_angle_x, model_angle_y, model_angle_z;
    std::string model_scale_x, model_scale_y, model_scale_z;
    std::string type, name, id, brand_id, imageSrc, third_classify, classify, Category;
    std::optional<Json> order;
    std::int32_t productsType = 1; // 1 floor, 2 wall, 3 ceiling
    std::int32_t Scale = 100, Length = 100, Width = 100, Heigth = 100, Brightness = 29;
    std::int32_t High = 0;

    // The record's fields with the given pose, already in server units.
    static Product FromRecord(const ProductItemData& item, engine::Vector3 position, engine::Vector3 angle,
                              engine::Vector3 scale);
    // The record it restores to: loaded from a design, the texts read back as numbers.
    ProductItemData ToRecord() const;
};

// The local draft of a design: what the session record needs to reopen it, and its products.
struct LocalDataBean {
    using Json = nlohmann::ordered_json;

    std::string add_type = "soft";
    std::string type;
    std::optional<std::string> savename;
    std::string slide_page_id;
    std::vector<Product> products;

    Json ToJson() const;
    // None, with why set, for a text that is no draft object; missing fields keep their defaults.
    static std::optional<LocalDataBean> FromJson(const Json& draft, std::string& why);
};

} // namespace app
