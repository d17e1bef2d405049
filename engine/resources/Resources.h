#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class SceneObject;
class Transform;

// Built-in resources, addressed by a path under the resource root without its extension, and
// the templates (scene or UI object trees) that code registers under a path.
class Resources {
public:
    using Builder = std::function<void(SceneObject& root)>;

    // The folder named by ROOMDESIGN_RESOURCES, else the source tree's resources/ (a build-tree
    // run), else the installed one.
    static std::filesystem::path Root();

    // The text of path + ".txt", ".json" or ".xml", or of the path itself, the first that exists.
    // Empty when none exists or the path leaves the resource root.
    static std::optional<std::string> LoadText(std::string_view path);

    // A later registration under the same path replaces the earlier one.
    static void RegisterTemplate(std::string path, Builder builder);
    // Builds the template's tree: a root named after the path's last part, under `parent`
    // (keeping the root's local pose), filled in by the builder; its components wake once the
    // whole tree exists. Null, with an error, for an unknown path or a failing builder.
    static SceneObject* Instantiate(std::string_view path, Transform* parent = nullptr);
};

} // namespace engine
