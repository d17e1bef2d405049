#pragma once

#include "engine/core/Event.h"
#include "engine/core/Scene.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One scene of the build list: what a scene file would hold is made by `build`.
struct SceneBuild {
    int buildIndex;
    std::string name;
    std::function<void()> build;
};

// A scene load in progress. It is held at 0.9 while allowSceneActivation is false; when
// activated, progress is 1 and isDone is set.
class AsyncOperation {
  public:
    bool allowSceneActivation = true;

    float progress() const { return progress_; }
    bool isDone() const { return isDone_; }
    bool done() const { return isDone_; }

  private:
    friend class SceneManager;
    float progress_ = 0;
    bool isDone_ = false;
};

// Loads replace the active scene at the end of the frame, in the order asked; objects kept with
// DontDestroyOnLoad stay.
class SceneManager {
  public:
    static void SetBuildList(std::vector<SceneBuild> scenes);

    // False, with an error, for a scene that is not in the build list.
    static bool LoadScene(int buildIndex);
    static bool LoadScene(std::string_view name);
    // Null, with an error, for a scene that is not in the build list.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);

    static Scene& GetActiveScene();
    static bool IsSceneLoaded(int handle);
    static Event<const Scene&>& sceneUnloaded();

  private:
    static std::shared_ptr<AsyncOperation> Queue(const SceneBuild* scene);
};

} // namespace engine
