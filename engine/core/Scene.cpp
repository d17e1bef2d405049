/*
 * Copies the scene's root list into plain pointers, which own nothing, in list order.
 */
#include "engine/core/Scene.h"

#include "engine/core/SceneObject.h"

namespace engine {

std::vector<SceneObject*> Scene::GetRootGameObjects() const {
    std::vector<SceneObject*> roots;
    for (const auto& root : roots_)
        roots.push_back(root.get());
    return roots;
}

} // namespace engine
