/*
 * Reads a model unit from the server's JSON and reduces it to the values to be drawn. The
 * constructor copies the blocks it finds into members and leaves an optional empty where a block
 * is absent. GetValidData then uses which optionals are filled to choose one source for picture,
 * material and tiling. The constructor calls it last; after a later change to the members it has
 * to be called again, or ValidData stays as it was.
 */
#include "session/OBJFILE.h"

#include "session/CameraSettingData.h"
#include "shell/ExtensionMethods.h"

#include <cmath>
#include <string_view>
#include <vector>

namespace app {
namespace {

using Json = nlohmann::ordered_json;

std::string Text(const Json* table, std::string_view key) {
    return ExtensionMethods::GetHashtableStringValue(table, key);
}

// A number that is missing or unreadable counts as 0.
float Number(const Json* table, std::string_view key) {
    return CameraSettingData::ReadFloat(table, key).value_or(0.0f);
}

engine::Vector2 Size(const Json* table) {
    const Json* size = ExtensionMethods::GetHashtable(table, "size");
    return {Number(size, "x"), Number(size, "y")};
}

// A size of 0 (or one so small the repeat overflows) would tile without bound: draw it once.
float Tiling(float size) {
    // Size 50 gives 1 repeat, 25 gives 2 and 100 gives 0.5.
    const float tiling = 50 / size;
    return std::isfinite(tiling) ? tiling : 1.0f;
}

engine::Vector2 Tiling(const MaterialBase& layer) {
    return {Tiling(layer.size.x), Tiling(layer.size.y)};
}

// "r,g,b" in 0..255; fewer than three parts keep the colour, a part that is no number reads as 0.
void ReadColor(std::string_view text, engine::Color& color) {
    constexpr std::string_view blanks = " \t\n\v\f\r";
    std::vector<float> parts;
    while (parts.size() < 3) {
        const auto comma = text.find(',');
        std::string_view part = text.substr(0, comma);
        const auto first = part.find_first_not_of(blanks);
        // For " 12 " first is 1 and the last non-blank is at 2, giving a length of 2. A blank part
        // has no first character and must not reach substr.
        part = first == std::string_view::npos
                   ? std::string_view()
                   : part.substr(first, part.find_last_not_of(blanks) - first + 1);
        parts.push_back(CameraSettingData::ParseFloat(part).value_or(0.0f));
        // Has to come before remove_prefix: npos + 1 wraps to 0, so the last part would be read
        // again and "5" would pass as three parts.
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    if (parts.size() == 3) color = {parts[0] / 255, parts[1] / 255, parts[2] / 255, 1};
}

} // namespace

OBJFILE::OBJFILE(const Json& unit) {
    if (const Json* file = ExtensionMethods::GetHashtable(&unit, "obj_file")) {
        objfile = Text(file, "src_file");
        picfile = Text(file, "default_pic");
        defaule_shader = Text(file, "default_shader");
    }
    if (const Json* picture = ExtensionMethods::GetHashtable(&unit, "apply_picture")) {
        ApplyPicture& apply = applyPicture.emplace();
        MaterialBase& layer = apply.baseMarerial.emplace();
        layer.srcfile = Text(picture, "src_file");
        if (const std::string color = Text(picture, "vRay_color"); !color.empty())
            ReadColor(color, apply.color);
        const Json* highlight = ExtensionMethods::GetHashtable(picture, "highlight");
        apply.hglossval = Number(highlight, "hglossval");
        apply.rglossval = Number(highlight, "rglossval");
        // The server's number runs the other way: 0 or absent gives 255, fully opaque, and 55
        // gives 200.
        apply.opacity = 255 - Number(picture, "opacity");
        apply.texture = Text(picture, "texture");
        // Without this test a picture with no "size" would lose the default 50 by 50, which draws
        // it once.
        if (ExtensionMethods::GetHashtable(picture, "size")) layer.size = Size(picture);
    }
    if (const Json* picture = ExtensionMethods::GetHashtable(&unit, "multi_apply_picture")) {
        MultiApplyPicture& multi = multiApplyPicture.emplace();
        multi.texture = Text(picture, "texture");
        // Pairs each JSON key with the optional it fills; a key that is absent leaves its layer
        // empty.
        for (const auto& [key, layer] :
             {std::pair{"bump", &multi.baseMarerial_bump}, std::pair{"diffuse", &multi.baseMarerial_diffuse},
              std::pair{"opacity", &multi.baseMarerial_opacity}}) {
            const Json* source = ExtensionMethods::GetHashtable(picture, key);
            if (!source) continue;
            MaterialBase& base = layer->emplace();
            base.srcfile = Text(source, "src_file");
            if (ExtensionMethods::GetHashtable(source, "size")) base.size = Size(source);
        }
    }
    if (const Json* transform = ExtensionMethods::GetHashtable(&unit, "transform")) {
        position = CameraSettingData::CreateVector3(ExtensionMethods::GetHashtable(transform, "position"));
        rotation = CameraSettingData::CreateVector3(ExtensionMethods::GetHashtable(transform, "rotation"));
    }
    GetValidData();
}

void OBJFILE::GetValidData() {
    // Starts from defaults so that a repeated call keeps nothing from a branch taken earlier, such
    // as a colour.
    ValidData = OBJFILEValidData();
    ValidData.objfile = objfile;
    ValidData.position = position;
    ValidData.rotation = rotation;
    // A layered picture without a diffuse layer falls through to the single picture. In this
    // branch colour, gloss and opacity keep their defaults.
    if (multiApplyPicture && multiApplyPicture->baseMarerial_diffuse) {
        const MaterialBase& diffuse = *multiApplyPicture->baseMarerial_diffuse;
        ValidData.offset = diffuse.center;
        ValidData.tiling = Tiling(diffuse);
        ValidData.material = multiApplyPicture->texture;
        ValidData.picfile = diffuse.srcfile;
    } else if (applyPicture) {
        // applyPicture is a public member and may be set without a layer; the default layer then
        // gives tiling 1 and no picture.
        const MaterialBase layer = applyPicture->baseMarerial.value_or(MaterialBase());
        ValidData.offset = layer.center;
        ValidData.tiling = Tiling(layer);
        ValidData.material = applyPicture->texture;
        ValidData.picfile = layer.srcfile;
        ValidData.color = applyPicture->color;
        ValidData.hglossval = applyPicture->hglossval;
        ValidData.rglossval = applyPicture->rglossval;
        ValidData.opacity = applyPicture->opacity;
        // Replaces the alpha of 1 from the colour text: opacity 200 gives about 0.78.
        ValidData.color.a = ValidData.opacity / 255;
    } else {
        // An empty defaule_shader is passed on as an empty material, not as an empty name.
        ValidData.material = defaule_shader;
        ValidData.picfile = picfile;
    }
}

} // namespace app
