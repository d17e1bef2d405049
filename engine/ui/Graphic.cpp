#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform& Graphic::rectTransform() const {
    return RectTransform::Of(*gameObject());
}

// At once, so that children laid out under this element see its rectangle.
void Graphic::Awake() {
    rectTransform();
}

} // namespace engine
