#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"

#include <functional>
#include <string_view>
#include <utility>

namespace app {

// The part both gizmos of the selection share (T is the gizmo's own class): one instance per scene,
// shown or hidden for each new selection, with a follow function that puts it back in place after
// the product moved.
template <class T> class RotAndHighController : public engine::Component {
  public:
    // Takes the gizmo's own scene object and places it.
    using Action = std::function<void(engine::SceneObject&)>;

    Action followFunction;

    // Shows or hides the gizmo, then places it with the action when one is given.
    virtual void InitPosition(bool visiable, const Action& action) {
        gameObject()->SetActive(visiable);
        if (action) action(*gameObject());
    }
    virtual void FollowFunction(Action action) { followFunction = std::move(action); }
    virtual void ExecuteFollowFunction() {
        if (followFunction) followFunction(*gameObject());
    }

  protected:
    // The singleton from its template at the scene root, made by the first call; none when the
    // template cannot be built (Resources reports why).
    static T* Made(std::string_view templatePath) {
        if (instance) return nullptr;
        engine::SceneObject* object = engine::Resources::Instantiate(templatePath);
        instance = object ? object->GetComponent<T>() : nullptr;
        return instance.get();
    }

    static inline engine::Ref<T> instance;
};

} // namespace app
