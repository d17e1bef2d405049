#pragma once

#include "engine/math/Vector3.h"
#include "session/ProductItemData.h"

#include <nlohmann/json.hpp>

namespace app {

// Readers of a product-description reply's val into the record being filled. A null val is a failed
// reply and reads as an object without keys.
struct ProductInfoReply {
    using Json = nlohmann::ordered_json;

    // The first "sku_base" entry of "sectionitem" turns the record into that spu with its order
    // options; true when there was one, else the record is untouched.
    static bool ReadSection(const Json* val, ProductItemData& record);
    // The "obj_files" units and the size, which is kept unless all three are 0; false, reading
    // nothing, when there is no "obj_files" object.
    static bool ReadSku(const Json* val, ProductItemData& record);
    // The units of every platform, the order options and the size, set even when it is (0, 0, 0).
    static void ReadSpu(const Json* val, ProductItemData& record);

    // Appends a unit for each value of units that is an object, in the object's order.
    static void AppendUnits(const Json* units, ProductItemData& record);
    // AppendUnits for the "units" of each value of platforms that is an object.
    static void AppendPlatformUnits(const Json* platforms, ProductItemData& record);
    // "size"."x", "y", "z" in millimetres; missing, empty or unreadable components are 0.
    static engine::Vector3 ReadSize(const Json* val);
};

} // namespace app
