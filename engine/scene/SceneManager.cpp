/*
 * Turns a scene's build index or name into a queued replacement of the active scene. Each load
 * call looks the scene up in one shared build list, then hands Runtime a callback that does the
 * switch later and reports through an AsyncOperation. The list must be set before the first load,
 * or the lookup logs an error and nothing is queued.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"

#include <algorithm>

namespace engine {
namespace {

std::vector<SceneBuild>& BuildList() {
    static std::vector<SceneBuild> scenes;
    return scenes;
}

// The first match wins when entries share an index or name; `asked` only serves the error text.
template <class Match> const SceneBuild* FindScene(Match match, const std::string& asked) {
    const auto& scenes = BuildList();
    const auto found = std::find_if(scenes.begin(), scenes.end(), match);
    if (found == scenes.end()) {
        Debug::LogError("SceneManager: scene " + asked + " is not in the build list");
        return nullptr;
    }
    // Points into the list itself, so it holds only until SetBuildList replaces the contents.
    return &*found;
}

const SceneBuild* FindScene(int buildIndex) {
    return FindScene([buildIndex](const SceneBuild& s) { return s.buildIndex == buildIndex; },
                     std::to_string(buildIndex));
}

const SceneBuild* FindScene(std::string_view name) {
    return FindScene([name](const SceneBuild& s) { return s.name == name; }, "\"" + std::string(name) + "\"");
}

} // namespace

void SceneManager::SetBuildList(std::vector<SceneBuild> scenes) {
    BuildList() = std::move(scenes);
}

std::shared_ptr<AsyncOperation> SceneManager::Queue(const SceneBuild* scene) {
    if (!scene) return nullptr;
    auto operation = std::make_shared<AsyncOperation>();
    // The scene is captured by value, so a later SetBuildList can't affect a load already queued.
    Runtime::Current().QueueSceneActivation([operation, scene = *scene] {
        operation->progress_ = 0.9f;
        // False leaves the load pending at 0.9; true ends it.
        if (!operation->allowSceneActivation) return false;
        Runtime::Current().ReplaceActiveScene(scene.name, scene.buildIndex, scene.build);
        operation->progress_ = 1;
        operation->isDone_ = true;
        return true;
    });
    return operation;
}

bool SceneManager::LoadScene(int buildIndex) {
    // The operation is dropped here, but the queued callback shares ownership, and
    // allowSceneActivation keeps its default of true.
    return Queue(FindScene(buildIndex)) != nullptr;
}
bool SceneManager::LoadScene(std::string_view name) {
    return Queue(FindScene(name)) != nullptr;
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    return Queue(FindScene(buildIndex));
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    return Queue(FindScene(name));
}

Scene& SceneManager::GetActiveScene() {
    return Runtime::Current().activeScene();
}
bool SceneManager::IsSceneLoaded(int handle) {
    return Runtime::Current().IsSceneLoaded(handle);
}
Event<const Scene&>& SceneManager::sceneUnloaded() {
    return Runtime::Current().sceneUnloaded;
}

} // namespace engine
