#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AudioClip;
class Material;
class SceneObject;
struct Sprite;
class Texture2D;
class Transform;

// Built-in resources, addressed by a path under the resource root without its extension, and
// the templates (scene or UI object trees) that code registers under a path. The template "Cube"
// is built in: a root with a box collider and a kinematic rigid body, and one child, the visual
// unit cube, drawn with "Models/default".
class Resources {
  public:
    using Builder = std::function<void(SceneObject& root)>;

    // The folder named by ROOMDESIGN_RESOURCES, else the source tree's resources/ (a build-tree
    // run), else the installed one.
    static std::filesystem::path Root();

    // The text of path + ".txt", ".json" or ".xml", or of the path itself, the first that exists.
    // Empty when none exists or the path leaves the resource root.
    static std::optional<std::string> LoadText(std::string_view path);

    // A fresh material from the JSON asset path + ".json": {"shader": text, "colors": {name: [r, g, b,
    // a]}, "floats": {name: number}, "textures": {name: {"file": picture path, "scale": [x, y], "offset": [x,
    // y]}}}, every key but "shader" optional (a texture without "file" has no picture); named after the
    // path's last part. Null when there is no such
    // asset; null with an error when the asset is malformed.
    static std::shared_ptr<Material> LoadMaterial(std::string_view path);

    // A picture from the PNG asset path + ".png", else the JPEG asset path + ".jpg". Null when
    // there is no such asset; null with an error when the picture cannot be decoded.
    static std::shared_ptr<Texture2D> LoadTexture(std::string_view path);
    // A sprite over the whole picture of LoadTexture.
    static std::shared_ptr<const Sprite> LoadSprite(std::string_view path);

    // A sound from the WAV asset path + ".wav", else the MP3 asset path + ".mp3", named after the
    // path's last part; neither 3D nor streamed. Null when there is no such asset; null with an
    // error when the sound cannot be decoded.
    static std::shared_ptr<AudioClip> LoadAudioClip(std::string_view path);

    // A registered template taken as an asset: what Instantiate builds from its path.
    struct Template {
        std::string path;
        Builder builder;
    };

    // A later registration under the same path replaces the earlier one.
    static void RegisterTemplate(std::string path, Builder builder);
    // The template registered under the path; null for an unknown path.
    static std::shared_ptr<Template> LoadTemplate(std::string_view path);
    // Builds the template's tree: a root named after the path's last part, under `parent`
    // (keeping the root's local pose), filled in by the builder; its components wake once the
    // whole tree exists. Null, with an error, for an unknown path or a failing builder.
    static SceneObject* Instantiate(std::string_view path, Transform* parent = nullptr);
    static SceneObject* Instantiate(const Template& source, Transform* parent = nullptr);
};

} // namespace engine
