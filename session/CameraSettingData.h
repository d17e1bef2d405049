#pragma once

#include "engine/math/Vector3.h"
#include "session/ProductItemData.h"

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <vector>

namespace app {

// The products of the stored design the editor opens, and the converters between scene values and
// the server's tables. One instance for the whole run.
class CameraSettingData {
  public:
    using Json = nlohmann::ordered_json;

    static CameraSettingData& Instace();

    // The design's products in server units; DataManager::LoginProductData is this list.
    std::shared_ptr<std::vector<ProductItemData>> LoginProductData =
        std::make_shared<std::vector<ProductItemData>>();

    // Rebuilds LoginProductData from the restored draft (when the session uses it) or from the
    // camera-setting reply, then starts the hub's completion loop.
    void InitData(const Json& reply);
    bool IsContainKsy(std::int64_t uid) const;

    // "x", "y", "z" read as floats; a missing, unparsable or NaN component is 0.
    static engine::Vector3 CreateVector3(const Json* v);
    // A float from a JSON number or a numeric text; none for anything else, NaN included.
    static std::optional<float> ReadFloat(const Json* table, std::string_view key);
    static std::optional<float> ParseFloat(std::string_view text);

    // Scene values (metres, y up) to the server's frame (millimetres, z up): positions, turns (Euler
    // degrees) and the y-z swap that scales and the plain tables take.
    static engine::Vector3 PositionL2R(engine::Vector3 v) { return SwapYZ(v) * 1000.0f; }
    static engine::Vector3 RotationL2R(engine::Vector3 v) { return {v.x, -v.z, -v.y}; }
    static engine::Vector3 SwapYZ(engine::Vector3 v) { return {v.x, v.z, v.y}; }
    // The same as tables: "x", "y", "z" as texts (the first two) or numbers.
    static Json ConvertPositionL2R(engine::Vector3 v);
    static Json ConvertRotaionL2R(engine::Vector3 v);
    static Json ConvertVector3THashtableZ(engine::Vector3 v);
    static Json ConvertVector3THashtable(engine::Vector3 v);

  private:
    void FromReply(const Json& reply);
};

} // namespace app
