#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace app {

// One model unit of a product, described by the model loading.
class OBJFILE;

enum class ProductItemDataType { Sku = 0, Spu = 1, Sku_Spu = 2 };
enum class SizeType { Specification = 0, Box = 1, Sku_Spu = 2 };

struct MDictionary {
    MDictionary(std::string key, std::string value) : key(std::move(key)), value(std::move(value)) {}
    std::string key;
    std::string value;
};

// The record of one product: a catalogue tile's, a placed product's, a stored design's. Texts the
// server may leave out are empty when absent.
class ProductItemData {
  public:
    using Json = nlohmann::ordered_json;
    // (files done, files in all) of a pre-download.
    using OneResourceFinish = std::function<void(int done, int total)>;

    std::int32_t addsource = 0; // 1 new product, 2 replacement of replaceproduct, 0 not set
    engine::Ref<engine::Transform> replaceproduct;
    std::int32_t sourceIndex = 1; // 1 added while running, 2 loaded from a design or draft
    std::string brand_log;
    bool isontables = false;
    std::int64_t uid = 0;
    engine::Vector3 model_Position;
    engine::Vector3 model_angle;
    engine::Vector3 model_scale;
    std::string third_classify;
    std::string classify;
    std::string type; // "sku" or "spu"
    std::string id;
    app::ProductItemDataType ProductItemDataType = app::ProductItemDataType::Sku;
    std::string brand_id;
    std::string imageSrc;
    std::string name;
    std::int32_t curBrightness = 10;
    float curbrightnessScale = 1.0f;
    std::int32_t Brightness = 29;
    std::int32_t Scale = 100;
    std::int32_t Length = 100;
    std::int32_t Width = 100;
    std::int32_t Heigth = 100;
    std::int32_t High = 0; // cm above the floor
    std::string Category;
    std::int32_t _productsType = 0;
    // Shared with clones: units fetched for one are seen by the other.
    std::shared_ptr<std::vector<std::shared_ptr<OBJFILE>>> OBJFILES =
        std::make_shared<std::vector<std::shared_ptr<OBJFILE>>>();
    engine::Vector3 Size; // mm: x length, y depth, z height
    SizeType Sizetype = SizeType::Specification;
    std::shared_ptr<std::vector<MDictionary>> Dorder = std::make_shared<std::vector<MDictionary>>();
    std::shared_ptr<const Json> Horder; // none until the server gives order options

    // 0 floor, 1 wall, 2 ceiling.
    std::int32_t productsType() const { return _productsType; }
    // Takes the server's anchor (1 floor, 2 wall, 3 ceiling); 0 stays 0.
    void SetProductsType(std::int32_t anchor);

    bool IsNull() const { return id.empty(); }

    const Json* order() const { return Horder.get(); }
    // Copies the table and lists its options in Dorder; none, or a value that is not an object,
    // clears both.
    void SetOrder(const Json* table);

    // A record for a new placement: identity, pose and size copied, units and order shared, a fresh
    // uid, everything else as constructed.
    ProductItemData Clone() const;

    // Fetches the product's model description through an agent; onFinish gets a filled copy of the
    // record (units, size, order, and the spu's id and type after a section reply) for the holder to
    // take. Not called when no usable description comes; false when none is asked for (a type
    // that is neither "sku" nor "spu").
    bool Init(std::function<void(ProductItemData& filled)> onFinish) const;
    // Fetches every picture and model file of the units ahead of use, one at a time, on the global
    // routine runner; either callback may be empty.
    void DownFile(OneResourceFinish progress, std::function<void()> onFinish) const;

    // A millisecond stamp of now, larger than every one handed out before, so records made in the
    // same millisecond never share a uid.
    static std::int64_t NextUid();
};

} // namespace app
