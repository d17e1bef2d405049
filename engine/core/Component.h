#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <functional>
#include <memory>

namespace engine {

class Collider;
class SceneObject;
class Transform;

// Base of everything attached to a scene object. The life-cycle calls are made by the runtime:
// Awake and OnEnable when the component first becomes active, Start before its first Update,
// OnDisable and OnDestroy when it goes away.
class Component : public Object {
  public:
    SceneObject* gameObject() const { return owner_; }
    Transform* transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T> T* GetComponent() const;

    // Runs the routine to its first wait at once. Refused (empty handle) while the object is
    // inactive. Routines stop when the object is deactivated or the component destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle routine);
    // Every routine and delayed call of this component.
    void StopAllRoutines();
    // Delayed call after `seconds` of game time; it ends like a routine of this component.
    RoutineHandle Invoke(std::function<void()> call, double seconds);
    void CancelInvoke();

    // Trigger contacts between boxes, found at the fixed step: another object's box collider began
    // or ceased to touch one of this object's, at least one of the two being a trigger.
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}

  protected:
    Component() = default;
    Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    // The frame's immediate-mode GUI pass (engine/gui/GUI.h), after rendering.
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

  private:
    friend class Runtime;
    friend class SceneObject;
    using Cloner = std::shared_ptr<Component> (*)(const Component&);

    SceneObject* owner_ = nullptr;
    Cloner cloner_ = nullptr; // null when the type cannot be copied
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableNotified_ = false;
    bool started_ = false;
    bool held_ = false; // added while a tree is being assembled
};

} // namespace engine
