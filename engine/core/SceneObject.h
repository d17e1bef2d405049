#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Scene;

// A node of the scene graph: name, layer, tag, a Transform (always its first component), further
// components in the order they were added, and children in sibling order. Roots are owned by
// their scene, children by their parent.
class SceneObject final : public Object {
    struct Passkey {
        explicit Passkey() = default;
    };

  public:
    SceneObject(Passkey, std::string name);

    // A new root object of the active scene.
    static SceneObject* Create(std::string name);

    std::string name;
    int layer = 0;
    std::string tag = "Untagged";

    Transform* transform() const;
    Scene& scene() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    template <class T> T* AddComponent();
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    // Searches this object and its descendants, depth first.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // A descendant by name ("child") or by path ("child/grandchild"), first match in sibling order.
    SceneObject* Find(std::string_view path) const;

  private:
    friend class Runtime;
    friend class Transform;
    friend SceneObject* Instantiate(const SceneObject&, Transform*);
    friend void DontDestroyOnLoad(SceneObject*);

    SceneObject* CloneInto(Transform* parent) const;
    void Attach(std::shared_ptr<Component> component, Component::Cloner cloner);
    std::vector<std::shared_ptr<SceneObject>>& Siblings() const;
    // Delivers Awake/OnEnable/OnDisable wherever this subtree's active state has changed.
    void RefreshTree();
    template <class T> void Collect(std::vector<T*>& found, bool includeInactive, bool firstOnly) const;

    SceneObject* parent_ = nullptr;
    Scene* scene_ = nullptr; // kept for roots
    bool activeSelf_ = true;
    std::vector<std::shared_ptr<Component>> components_;
    std::vector<std::shared_ptr<SceneObject>> children_;
};

// Copies an object tree with its components (through their copy constructors; a component that
// cannot be copied is left out with an error). Under a parent the copy keeps the original's local
// pose; as a root it takes the original's world pose. Ref members of copied components still
// point at what the original's pointed at.
SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);

// Moves a root object (with its children) to the scene that survives scene loads.
void DontDestroyOnLoad(SceneObject* root);

template <class T> T* SceneObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    static_assert(!std::is_same_v<T, Transform>, "every object has its Transform already");
    auto component = std::make_shared<T>();
    Component::Cloner cloner = nullptr;
    if constexpr (std::is_copy_constructible_v<T>)
        cloner = [](const Component& original) -> std::shared_ptr<Component> {
            return std::make_shared<T>(static_cast<const T&>(original));
        };
    T* added = component.get();
    Attach(std::move(component), cloner);
    return added;
}

template <class T> T* SceneObject::GetComponent() const {
    for (const auto& component : components_)
        if (auto* found = dynamic_cast<T*>(component.get())) return found;
    return nullptr;
}

template <class T> std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : components_)
        if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
    return found;
}

template <class T>
void SceneObject::Collect(std::vector<T*>& found, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& component : components_) {
        if (auto* match = dynamic_cast<T*>(component.get())) {
            found.push_back(match);
            if (firstOnly) return;
        }
    }
    for (const auto& child : children_) {
        child->Collect(found, includeInactive, firstOnly);
        if (firstOnly && !found.empty()) return;
    }
}

template <class T> T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> found;
    Collect(found, includeInactive, true);
    return found.empty() ? nullptr : found.front();
}

template <class T> std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    Collect(found, includeInactive, false);
    return found;
}

template <class T> T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

} // namespace engine
