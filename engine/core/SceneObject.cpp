/*
 * Builds, searches, switches and copies trees of objects. Create gives an object its Transform and
 * hands ownership to the active scene; Attach adds further components and registers them with the
 * runtime, which makes their calls. SetActive passes a change down through RefreshTree, and
 * Instantiate runs CloneInto inside an assembly. The pointers handed out do not own their objects.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

#include <typeinfo>

namespace engine {

// Public for make_shared, but the private Passkey keeps outside code to Create.
SceneObject::SceneObject(Passkey, std::string name) : name(std::move(name)) {}

SceneObject* SceneObject::Create(std::string name) {
    Scene& scene = Runtime::Current().activeScene();
    auto object = std::make_shared<SceneObject>(Passkey{}, std::move(name));
    auto transform = std::make_shared<Transform>();
    transform->owner_ = object.get();
    // Put in directly and not through Attach, so the Transform is never registered for passes or
    // Start.
    object->components_.push_back(std::move(transform));
    object->scene_ = &scene;
    scene.roots_.push_back(object);
    return object.get();
}

Transform* SceneObject::transform() const {
    return static_cast<Transform*>(components_.front().get());
}

Scene& SceneObject::scene() const {
    const SceneObject* root = this;
    // Only the topmost object's scene_ counts, so moving a root to another scene takes its
    // descendants along.
    while (root->parent_)
        root = root->parent_;
    return *root->scene_;
}

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* object = this; object; object = object->parent_)
        if (!object->activeSelf_) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshTree();
}

void SceneObject::RefreshTree() {
    Runtime& runtime = Runtime::Current();
    auto keep = shared_from_this();
    // Walks a copy, since Awake or OnEnable may attach or destroy components here.
    for (const auto& component : std::vector(components_))
        runtime.Refresh(*component);
    // An inactive child stays inactive whatever its parent does.
    for (const auto& child : std::vector(children_))
        if (child->activeSelf_) child->RefreshTree();
}

void SceneObject::Attach(std::shared_ptr<Component> component, Component::Cloner cloner) {
    component->owner_ = this;
    component->cloner_ = cloner;
    // Listed and owned before Register, which may call Awake at once; Awake can then find the
    // component on its object.
    components_.push_back(component);
    Runtime::Current().Register(component);
}

// The list that owns this object: erasing it there may free it, so a caller needs its own
// reference.
std::vector<std::shared_ptr<SceneObject>>& SceneObject::Siblings() const {
    return parent_ ? parent_->children_ : scene_->roots_;
}

SceneObject* SceneObject::Find(std::string_view path) const {
    SceneObject* found = nullptr;
    const auto* candidates = &children_;
    while (true) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        found = nullptr;
        // The first match is final. For "arm/hand" with two children named "arm", the second is
        // not tried when the first has no "hand".
        for (const auto& child : *candidates) {
            if (child->name == part) {
                found = child.get();
                break;
            }
        }
        if (!found || slash == std::string_view::npos) return found;
        candidates = &found->children_;
        path.remove_prefix(slash + 1);
    }
}

SceneObject* SceneObject::CloneInto(Transform* parent) const {
    SceneObject* copy = Create(name);
    copy->layer = layer;
    copy->tag = tag;
    copy->activeSelf_ = activeSelf_;
    Transform& to = *copy->transform();
    const Transform& from = *transform();
    if (parent) {
        // Attached first, then given the original's local pose, so the pose is read relative to
        // the new parent.
        to.SetParent(parent, false);
        to.localPosition = from.localPosition;
        to.localRotation = from.localRotation;
        to.localScale = from.localScale;
    } else {
        to.localPosition = from.position();
        to.localRotation = from.rotation();
        to.localScale = from.lossyScale();
    }
    // Starts at 1 because Create has already made the Transform, whose pose was copied above.
    for (std::size_t i = 1; i < components_.size(); ++i) {
        const Component& component = *components_[i];
        if (component.destroyed()) continue;
        if (!component.cloner_) {
            Debug::LogError(std::string("Instantiate: a component of type ") + typeid(component).name() +
                            " on \"" + name + "\" cannot be copied and is left out");
            continue;
        }
        copy->Attach(component.cloner_(component), component.cloner_);
    }
    for (const auto& child : children_)
        child->CloneInto(copy->transform());
    return copy;
}

SceneObject* Instantiate(const SceneObject& original, Transform* parent) {
    SceneObject* copy = nullptr;
    if (!Runtime::Current().Assemble([&] { copy = original.CloneInto(parent); })) {
        Destroy(copy);
        return nullptr;
    }
    // Inside an outer assembly the copy's components have not had Awake yet at this point.
    return copy;
}

} // namespace engine
