// The example furniture that the demo's stand-in server hands out: the descriptions, the OBJ files
// they name (as the file server sends them) and their pictures must fit together and load.
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/text/LzString.h"
#include "models/OBJLoader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

fs::path Examples() {
    return engine::Resources::Root().parent_path() / "examples";
}

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

Json ReadJson(const fs::path& file) {
    return Json::parse(Read(file), nullptr, false);
}

// The unit objects of a description: the values of "obj_files", or of every platform's "units".
std::vector<Json> Units(const Json& description) {
    std::vector<Json> units;
    const Json files = description.value("obj_files", Json::object());
    for (const Json& unit : files)
        units.push_back(unit);
    const Json platforms = description.value("platforms", Json::object());
    for (const Json& platform : platforms)
        for (const Json& unit : platform.at("units"))
            units.push_back(unit);
    return units;
}

std::vector<fs::path> FilesIn(const fs::path& folder, const std::string& extension) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == extension) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(ExampleModels, EveryModelDecompressesAndParsesIntoTriangles) {
    const std::vector<fs::path> models = FilesIn(Examples() / "models", ".obj");
    ASSERT_FALSE(models.empty());
    for (const fs::path& file : models) {
        SCOPED_TRACE(file.filename().string());
        const std::optional<std::string> text = engine::LzString::decompressFromBase64(Read(file));
        ASSERT_TRUE(text.has_value()) << "not in the file server's compressed form";
        std::string error;
        const std::optional<app::MeshData> data = app::OBJLoader::Parse(*text, error);
        ASSERT_TRUE(data.has_value()) << error;
        EXPECT_FALSE(data->faceList.empty());
        // The unit build gives its material to the first object only.
        EXPECT_EQ(data->objectNames.size(), 1u);
        EXPECT_FALSE(data->materialNames.empty());
        EXPECT_TRUE(std::all_of(data->faceList.begin(), data->faceList.end(), [](const app::OBJFace& face) {
            return !face.materialName.empty();
        })) << "a triangle before the first material is never built";
        EXPECT_TRUE(data->hasNormals);
        EXPECT_TRUE(std::any_of(data->uuvs.begin(), data->uuvs.end(), [](const engine::Vector2& uv) {
            return uv.x != 0 || uv.y != 0;
        })) << "no texture coordinates";
    }
}

TEST(ExampleModels, DescriptionsNameServedFilesAndEveryFileIsUsed) {
    std::set<std::string> named;
    const std::vector<fs::path> descriptions = FilesIn(Examples() / "catalogue" / "descriptions", ".json");
    ASSERT_FALSE(descriptions.empty());
    for (const fs::path& file : descriptions) {
        SCOPED_TRACE(file.filename().string());
        const Json description = ReadJson(file);
        ASSERT_TRUE(description.is_object());
        const std::vector<Json> units = Units(description);
        EXPECT_FALSE(units.empty());
        for (const Json& unit : units) {
            const Json& obj = unit.at("obj_file");
            named.insert(obj.at("src_file").get<std::string>());
            for (const std::string& picture :
                 {obj.value("default_pic", ""),
                  unit.value("apply_picture", Json::object()).value("src_file", "")})
                if (!picture.empty()) named.insert(picture);
        }
    }
    std::set<std::string> served;
    for (const auto& entry : fs::directory_iterator(Examples() / "models"))
        served.insert("models/" + entry.path().filename().string());
    EXPECT_EQ(named, served);

    for (const std::string& name : named) {
        if (!name.ends_with(".png")) continue;
        const std::string bytes = Read(Examples() / name);
        engine::Texture2D picture(0, 0);
        EXPECT_TRUE(picture.LoadImage({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}))
            << name;
        EXPECT_GT(picture.width(), 0) << name;
    }
}

// Every product of the catalogue and of the stored design has a description of its own type.
TEST(ExampleModels, CatalogueAndDesignProductsHaveDescriptions) {
    std::vector<std::pair<std::string, std::string>> products; // id, type
    const Json catalogue = ReadJson(Examples() / "catalogue" / "products.json");
    for (const Json& entry : catalogue.at("list"))
        products.emplace_back(entry.contains("id") ? entry["id"] : entry.at("_id").at("$id"),
                              entry.at("type"));
    const Json design = ReadJson(Examples() / "rooms" / "camerasetting.json");
    for (const auto& [camera, placed] : design.at("camerset").at("options").items())
        for (const auto& [key, product] : placed.items())
            products.emplace_back(product.at("id"), product.at("type"));
    ASSERT_FALSE(products.empty());
    for (const auto& [id, type] : products) {
        SCOPED_TRACE(id);
        const Json description = ReadJson(Examples() / "catalogue" / "descriptions" / (id + ".json"));
        ASSERT_TRUE(description.is_object()) << "no description";
        EXPECT_TRUE(description.contains(type == "sku" ? "obj_files" : "platforms")) << type;
    }
}

} // namespace
