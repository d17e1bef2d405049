#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform& Graphic::rectTransform() const {
    return RectTransform::Of(*gameObject());
}

Canvas* Graphic::canvas() const {
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* found = t->GetComponent<Canvas>())
            return found;
    return nullptr;
}

void Graphic::Awake() {
    rectTransform();
}

} // namespace engine
