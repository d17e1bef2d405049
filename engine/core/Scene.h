#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneObject;

// A loaded scene: the root objects built for it. The handle is unique for the run, so code can
// tell whether the scene it was created in is still loaded.
class Scene {
  public:
    Scene(int handle, std::string name, int buildIndex)
        : handle_(handle), name_(std::move(name)), buildIndex_(buildIndex) {}

    int handle() const { return handle_; }
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }
    std::vector<SceneObject*> GetRootGameObjects() const;

  private:
    friend class SceneObject;
    friend class Transform;
    friend class Runtime;
    friend void DontDestroyOnLoad(SceneObject*);
    int handle_;
    std::string name_;
    int buildIndex_;
    std::vector<std::shared_ptr<SceneObject>> roots_;
};

} // namespace engine
