#pragma once

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/SceneManager.h"

#include <string_view>
#include <vector>

namespace test {

// The first component of that type anywhere in the active scene, inactive objects included unless
// told otherwise.
template <class T> T* FindInScene(bool includeInactive = true) {
    for (engine::SceneObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
        if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
}

// Every component of that type in the active scene, inactive objects included.
template <class T> std::vector<T*> FindAllInScene() {
    std::vector<T*> all;
    for (engine::SceneObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
        for (T* found : root->GetComponentsInChildren<T>(true))
            all.push_back(found);
    return all;
}

inline int CountNamed(const engine::Transform& object, std::string_view name) {
    int count = object.gameObject()->name == name ? 1 : 0;
    for (int i = 0; i < object.childCount(); ++i)
        count += CountNamed(*object.GetChild(i), name);
    return count;
}

// How many objects of the active scene bear the name.
inline int CountNamed(std::string_view name) {
    int count = 0;
    for (engine::SceneObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
        count += CountNamed(*root->transform(), name);
    return count;
}

} // namespace test
