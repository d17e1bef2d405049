/*
 * Puts a click catcher made from a prefab into the scene; a click raises the callbacks gathered so
 * far and then destroys the catcher's whole object.
 */
#include "editing/PropertyControllerClick.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"

#include <string>

namespace app {

PropertyControllerClick* PropertyControllerClick::Show(engine::Transform* parent) {
    engine::SceneObject* object = engine::Resources::Instantiate(kTemplate, parent);
    auto* catcher = object ? object->GetComponent<PropertyControllerClick>() : nullptr;
    if (!catcher) {
        engine::Debug::LogError("PropertyControllerClick: no catcher could be made from \"" +
                                std::string(kTemplate) + "\"");
        // An object made without the component would otherwise stay behind under the parent.
        if (object) engine::Destroy(object);
    }
    return catcher;
}

void PropertyControllerClick::AddCallback(std::function<void()> callback) {
    // Calling an empty std::function throws, so one is never put into the event.
    if (callback) action.Add(std::move(callback));
}

void PropertyControllerClick::OnPointerClick(const engine::PointerEventData&) {
    action.Raise();
    engine::Destroy(gameObject());
}

} // namespace app
