#include "engine/resources/Resources.h"

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace engine {
namespace {

std::map<std::string, Resources::Builder, std::less<>>& Templates() {
    static std::map<std::string, Resources::Builder, std::less<>> templates;
    return templates;
}

// Resource paths stay inside the root: relative, without "..".
bool IsInsideRoot(const std::filesystem::path& path) {
    if (path.empty() || path.is_absolute() || path.has_root_name())
        return false;
    for (const auto& part : path)
        if (part == "..")
            return false;
    return true;
}

} // namespace

std::filesystem::path Resources::Root() {
    if (const char* setting = std::getenv("ROOMDESIGN_RESOURCES"); setting && *setting)
        return setting;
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
    for (const char* extension : {".txt", ".json", ".xml", ""}) {
        const std::filesystem::path file = root / (std::string(path) + extension);
        std::error_code ignored;
        if (!std::filesystem::is_regular_file(file, ignored))
            continue;
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (!in) {
            Debug::LogError("Resources: cannot read " + file.string());
            return std::nullopt;
        }
        return text.str();
    }
    return std::nullopt;
}

void Resources::RegisterTemplate(std::string path, Builder builder) { Templates()[std::move(path)] = std::move(builder); }

SceneObject* Resources::Instantiate(std::string_view path, Transform* parent) {
    const auto found = Templates().find(path);
    if (found == Templates().end()) {
        Debug::LogError("Resources: no template is registered under \"" + std::string(path) + "\"");
        return nullptr;
    }
    const Builder builder = found->second;  // the builder may register templates itself
    SceneObject* root = nullptr;
    const bool built = Runtime::Current().Assemble([&] {
        const auto slash = path.rfind('/');
        root = SceneObject::Create(std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)));
        if (parent)
            root->transform()->SetParent(parent, false);
        builder(*root);
    });
    if (!built) {
        Destroy(root);
        return nullptr;
    }
    return root;
}

} // namespace engine
