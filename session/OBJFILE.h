#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace app {

// One picture layer of a unit.
struct MaterialBase {
    engine::Vector2 center{0, 0};
    engine::Vector2 size{50, 50}; // the tiling is 50 / size per axis
    std::string srcfile;
};

// A unit's single picture with its colour and gloss.
struct ApplyPicture {
    engine::Color color = engine::Color::white();
    std::optional<MaterialBase> baseMarerial;
    std::string texture;
    float hglossval = 0, rglossval = 0;
    float opacity = 255; // 255 fully opaque
};

// A unit's layered picture; only the diffuse layer is drawn.
struct MultiApplyPicture {
    std::string texture;
    std::optional<MaterialBase> baseMarerial_bump, baseMarerial_diffuse, baseMarerial_opacity;
};

// What the model builder draws for one unit.
struct OBJFILEValidData {
    std::string objfile;
    engine::Vector3 position, rotation;           // millimetres and degrees, server axes (z up)
    std::string picfile;                          // empty for no picture
    engine::Color color = engine::Color::white(); // alpha carries the opacity
    // None only for a unit with neither picture nor "obj_file": the builder skips the gloss step
    // then, which it runs for an empty name.
    std::optional<std::string> material;
    engine::Vector2 offset{0, 0}, tiling{1, 1};
    float hglossval = 0, rglossval = 0;
    float opacity = 1; // 0 to 255 when taken from the single picture
};

// One model unit as the server describes it. Reading never fails: absent keys keep the defaults,
// values of the wrong kind count as absent.
class OBJFILE {
  public:
    explicit OBJFILE(const nlohmann::ordered_json& unit);

    // Resolves ValidData from the fields: the diffuse layer first, then the single picture, then the
    // OBJ file's defaults.
    void GetValidData();

    std::string objfile, picfile;
    std::optional<std::string> defaule_shader; // none without "obj_file"
    std::optional<ApplyPicture> applyPicture;
    std::optional<MultiApplyPicture> multiApplyPicture;
    engine::Vector3 position, rotation;
    OBJFILEValidData ValidData;
};

} // namespace app
