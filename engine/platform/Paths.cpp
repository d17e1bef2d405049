/*
 * Resolves the folders for saved data, shipped files and temporary files: a folder set explicitly
 * wins, otherwise a default is worked out afresh on each call. Setters and getters share four
 * texts behind one mutex, and DefaultStreamingAssets reads one of them without locking, so it
 * relies on its caller's lock. The two writable folders are created as they are returned; the
 * streaming assets folder is only named.
 */
#include "engine/platform/Paths.h"

#include "engine/core/Debug.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <utility>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::mutex pathsMutex;
// Empty means "the default", which follows the environment at each call.
std::string persistentData;
std::string streamingAssets;
std::string temporaryCache;
std::string resourcesRoot;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string DefaultPersistentData() {
    std::string base = Env("XDG_DATA_HOME");
    if (base.empty()) {
        const std::string home = Env("HOME");
        base = home.empty() ? fs::temp_directory_path().string() : home + "/.local/share";
    }
    return base + "/roomdesign";
}

std::string DefaultStreamingAssets() {
    const fs::path root = resourcesRoot.empty() ? fs::current_path() / "resources" : fs::path(resourcesRoot);
    // A root of "/app/resources" gives "/app/streaming-assets". With a trailing slash parent_path
    // would return the root itself, which is why SetResourcesRoot strips it.
    return (root.lexically_normal().parent_path() / "streaming-assets").string();
}

std::string DefaultTemporaryCache() {
    return (fs::temp_directory_path() / "roomdesign").string();
}

std::string WithoutTrailingSlash(std::string path) {
    // The size check keeps "/" whole, while "/data//" becomes "/data". An empty text passes
    // through, so it still restores the default.
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// Writable folders exist before anyone writes into them; a failure is reported and the path still returned.
std::string Ensured(std::string path) {
    std::error_code error;
    // An existing folder is no error, and this overload reports failure through the code instead
    // of throwing.
    fs::create_directories(path, error);
    if (error) {
        Debug::LogError("cannot create folder " + path + ": " + error.message());
    }
    return path;
}

} // namespace

std::string Paths::PersistentDataPath() {
    std::lock_guard lock(pathsMutex);
    // The folder is made, and a failure logged, with the mutex held. It is not recursive, so
    // nothing reached from here may call Paths.
    return Ensured(persistentData.empty() ? DefaultPersistentData() : persistentData);
}

std::string Paths::StreamingAssetsPath() {
    std::lock_guard lock(pathsMutex);
    return streamingAssets.empty() ? DefaultStreamingAssets() : streamingAssets;
}

std::string Paths::TemporaryCachePath() {
    std::lock_guard lock(pathsMutex);
    return Ensured(temporaryCache.empty() ? DefaultTemporaryCache() : temporaryCache);
}

void Paths::SetPersistentDataPath(std::string path) {
    std::lock_guard lock(pathsMutex);
    persistentData = WithoutTrailingSlash(std::move(path));
}

void Paths::SetStreamingAssetsPath(std::string path) {
    std::lock_guard lock(pathsMutex);
    streamingAssets = WithoutTrailingSlash(std::move(path));
}

void Paths::SetTemporaryCachePath(std::string path) {
    std::lock_guard lock(pathsMutex);
    temporaryCache = WithoutTrailingSlash(std::move(path));
}

void Paths::SetResourcesRoot(std::string root) {
    std::lock_guard lock(pathsMutex);
    resourcesRoot = WithoutTrailingSlash(std::move(root));
}

} // namespace engine
