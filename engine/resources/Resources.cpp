/*
 * Finds files under a resource root and turns them into text, textures, sprites, sounds and
 * materials, and builds scene objects from registered templates. LoadText does the file access for
 * the other file loaders, binary kinds included, and is where the path check happens. A missing
 * file gives an empty result without a log entry, while a path outside the root is logged. Nothing
 * is cached, so each load reads the file again and gives a fresh object. Templates live apart in a
 * process-wide map from path to builder function.
 */
#include "engine/resources/Resources.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {
namespace {

std::string LastPart(std::string_view path) {
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// A cube of edge 1 around the origin: four vertices per face, so each face keeps its own normal,
// with the texture once on every face.
std::shared_ptr<Mesh> UnitCube() {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Cube";
    std::vector<std::uint32_t> triangles;
    const Vector3 faces[][2] = {{Vector3::right(), Vector3::up()},   {Vector3::left(), Vector3::up()},
                                {Vector3::up(), Vector3::forward()}, {Vector3::down(), Vector3::forward()},
                                {Vector3::forward(), Vector3::up()}, {Vector3::back(), Vector3::up()}};
    for (const auto& [normal, u] : faces) {
        // Corners in clockwise order seen from outside, the side that faces the viewer.
        const Vector3 v = Vector3::Cross(u, normal);
        // Indices count across the whole mesh, four per face: the third face starts at 8 and adds
        // 8, 9, 10 and 8, 10, 11.
        const auto first = static_cast<std::uint32_t>(mesh->vertices.size());
        for (const auto& [su, sv] : {std::pair{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}) {
            // Normal, u and v are perpendicular unit vectors, so every coordinate of the sum is 1
            // or -1, and halving gives 0.5 or -0.5.
            mesh->vertices.push_back((normal + u * static_cast<float>(su) + v * static_cast<float>(sv)) *
                                     0.5f);
            mesh->uv.emplace_back((su + 1) / 2, (sv + 1) / 2);
        }
        triangles.insert(triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    mesh->SetSubMeshCount(1);
    mesh->SetTriangles(std::move(triangles), 0);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

void BuildCube(SceneObject& root) {
    root.AddComponent<BoxCollider>();
    root.AddComponent<Rigidbody>()->isKinematic = true;
    SceneObject* box = SceneObject::Create("Box");
    box->transform()->SetParent(root.transform(), false);
    box->AddComponent<MeshFilter>()->sharedMesh = UnitCube();
    auto* renderer = box->AddComponent<MeshRenderer>();
    if (auto material = Resources::LoadMaterial("Models/default"))
        renderer->SetSharedMaterial(std::move(material));
    else
        Debug::LogError("Resources: the built-in material \"Models/default\" is missing");
}

// Created on the first call, so RegisterTemplate works even during static initialisation of other
// files. std::less<> lets a string_view be looked up without building a string.
std::map<std::string, Resources::Builder, std::less<>>& Templates() {
    static std::map<std::string, Resources::Builder, std::less<>> templates{{"Cube", BuildCube}};
    return templates;
}

// out needs room for count floats. On failure it may be partly filled, so callers must drop it.
bool ReadVector(const nlohmann::json& value, std::size_t count, float* out) {
    if (!value.is_array() || value.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!value[i].is_number()) return false;
        out[i] = value[i].get<float>();
    }
    return true;
}

// Fills the material from its asset; false at the first malformed entry.
bool ReadMaterial(const nlohmann::json& asset, Material& material, std::string& error) {
    // A missing group becomes an empty object and its loop does nothing. The contains test is
    // required, since operator[] on a const object must not be given an absent key.
    const auto group = [&](const char* key) {
        return asset.contains(key) ? asset[key] : nlohmann::json::object();
    };
    // Kept in named variables because items() refers to the object it is called on, which has to
    // outlive the loop.
    const nlohmann::json colors = group("colors"), floats = group("floats"), textures = group("textures");
    for (const auto& [name, value] : colors.items()) {
        float rgba[4];
        if (!ReadVector(value, 4, rgba))
            return (error = "colour \"" + name + "\" is not four numbers"), false;
        material.SetColor(name, {rgba[0], rgba[1], rgba[2], rgba[3]});
    }
    for (const auto& [name, value] : floats.items()) {
        if (!value.is_number()) return (error = "float \"" + name + "\" is not a number"), false;
        material.SetFloat(name, value.get<float>());
    }
    for (const auto& [name, value] : textures.items()) {
        float scale[2] = {1, 1}, offset[2] = {0, 0};
        if (!value.is_object() || (value.contains("scale") && !ReadVector(value["scale"], 2, scale)) ||
            (value.contains("offset") && !ReadVector(value["offset"], 2, offset)))
            return (error = "texture \"" + name + "\" needs a scale and an offset of two numbers"), false;
        // Without "file" the picture stays null, and the scale and offset are still set under that
        // name.
        std::shared_ptr<Texture2D> picture;
        if (value.contains("file")) {
            if (!value["file"].is_string())
                return (error = "texture \"" + name + "\" names its file by a text"), false;
            picture = Resources::LoadTexture(value["file"].get<std::string>());
            if (!picture)
                return (error = "texture \"" + name + "\" has no picture \"" +
                                value["file"].get<std::string>() + "\""),
                       false;
        }
        material.SetTexture(name, std::move(picture));
        material.SetTextureScale(name, {scale[0], scale[1]});
        material.SetTextureOffset(name, {offset[0], offset[1]});
    }
    return true;
}

// Resource paths stay inside the root: relative, without "..".
bool IsInsideRoot(const std::filesystem::path& path) {
    // has_root_name catches a Windows path like "C:x", which is not absolute yet would replace the
    // root when joined to it. Parts are compared whole, so "a..b" passes while "a/../b" is
    // refused.
    if (path.empty() || path.is_absolute() || path.has_root_name()) return false;
    for (const auto& part : path)
        if (part == "..") return false;
    return true;
}

} // namespace

// The environment variable wins when set and not empty, and is taken without looking whether the
// directory exists. It is read on every call, so a change applies to the next load. The error code
// keeps is_directory from throwing.
std::filesystem::path Resources::Root() {
    if (const char* setting = std::getenv("ROOMDESIGN_RESOURCES"); setting && *setting) return setting;
    std::error_code ignored;
    if (std::filesystem::is_directory(ROOMDESIGN_SOURCE_RESOURCES, ignored))
        return ROOMDESIGN_SOURCE_RESOURCES;
    return ROOMDESIGN_INSTALL_RESOURCES;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    if (!IsInsideRoot(path)) {
        Debug::LogError("Resources: \"" + std::string(path) + "\" is not a path inside the resource root");
        return std::nullopt;
    }
    const std::filesystem::path root = Root();
    // The first existing file wins: "a" with both a.txt and a.json gives the .txt. The empty
    // extension at the end lets the other loaders pass a full file name; for "x.png" the three
    // longer names are tried before it.
    for (const char* extension : {".txt", ".json", ".xml", ""}) {
        const std::filesystem::path file = root / (std::string(path) + extension);
        std::error_code ignored;
        if (!std::filesystem::is_regular_file(file, ignored)) continue;
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // An empty file sets the failure flag of text, not of in, so it gives an empty string and
        // not an error.
        if (!in) {
            Debug::LogError("Resources: cannot read " + file.string());
            return std::nullopt;
        }
        return text.str();
    }
    return std::nullopt;
}

std::shared_ptr<const Sprite> Resources::LoadSprite(std::string_view path) {
    std::shared_ptr<Texture2D> texture = LoadTexture(path);
    if (!texture) return nullptr;
    const Rect rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    return std::make_shared<const Sprite>(Sprite{std::move(texture), rect});
}

std::shared_ptr<Texture2D> Resources::LoadTexture(std::string_view path) {
    // A .png that exists but does not decode ends the search; a .jpg beside it is not tried.
    for (const char* extension : {".png", ".jpg"}) {
        const auto bytes = LoadText(std::string(path) + extension);
        if (!bytes) continue;
        auto texture = std::make_shared<Texture2D>(0, 0);
        if (texture->LoadImage(
                std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size())))
            return texture;
        Debug::LogError("Resources: texture \"" + std::string(path) + extension +
                        "\" is not a readable picture");
        return nullptr;
    }
    return nullptr;
}

// The first file found decides, so a .wav hides an .mp3 of the same name even when FromFile gives
// no clip from it.
std::shared_ptr<AudioClip> Resources::LoadAudioClip(std::string_view path) {
    for (const char* extension : {".wav", ".mp3"}) {
        if (const auto bytes = LoadText(std::string(path) + extension))
            return AudioClip::FromFile(
                std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()),
                LastPart(path), false, false);
    }
    return nullptr;
}

std::shared_ptr<Material> Resources::LoadMaterial(std::string_view path) {
    const auto text = LoadText(std::string(path) + ".json");
    if (!text) return nullptr;
    const auto fail = [&](const std::string& why) -> std::shared_ptr<Material> {
        Debug::LogError("Resources: material \"" + std::string(path) + "\": " + why);
        return nullptr;
    };
    // With exceptions off, malformed text parses to a discarded value, which is not an object, so
    // the next test covers it.
    const auto asset = nlohmann::json::parse(*text, nullptr, false);
    if (!asset.is_object() || !asset.contains("shader") || !asset["shader"].is_string())
        return fail("not a JSON object with a \"shader\" text");
    // ReadMaterial walks the groups with items(), which would also accept an array and use its
    // indices as names, so their type is settled here.
    for (const char* group : {"colors", "floats", "textures"})
        if (asset.contains(group) && !asset[group].is_object())
            return fail(std::string("\"") + group + "\" is not an object");
    auto material = std::make_shared<Material>(asset["shader"].get<std::string>());
    material->name = LastPart(path);
    std::string error;
    // A failure here drops the half-filled material, so callers get a complete one or none.
    if (!ReadMaterial(asset, *material, error)) return fail(error);
    return material;
}

// Registering a path again replaces its builder, the built-in "Cube" included.
void Resources::RegisterTemplate(std::string path, Builder builder) {
    Templates()[std::move(path)] = std::move(builder);
}

std::shared_ptr<Resources::Template> Resources::LoadTemplate(std::string_view path) {
    const auto found = Templates().find(path);
    if (found == Templates().end()) return nullptr;
    return std::make_shared<Template>(Template{found->first, found->second});
}

SceneObject* Resources::Instantiate(std::string_view path, Transform* parent) {
    const std::shared_ptr<Template> source = LoadTemplate(path); // a copy: the builder may register templates
    if (!source) {
        Debug::LogError("Resources: no template is registered under \"" + std::string(path) + "\"");
        return nullptr;
    }
    return Instantiate(*source, parent);
}

// root lives outside the callback so that a partly built object can still be destroyed when
// Assemble reports failure. The parent is set before the builder runs, so the builder finds the
// object already in its place.
SceneObject* Resources::Instantiate(const Template& source, Transform* parent) {
    SceneObject* root = nullptr;
    const bool built = Runtime::Current().Assemble([&] {
        root = SceneObject::Create(LastPart(source.path));
        if (parent) root->transform()->SetParent(parent, false);
        source.builder(*root);
    });
    if (!built) {
        Destroy(root);
        return nullptr;
    }
    return root;
}

} // namespace engine
