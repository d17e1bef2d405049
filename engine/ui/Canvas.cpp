#include "engine/ui/Canvas.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RefList.h"

namespace engine {
namespace {

RefList<Canvas>& Enabled() {
    static RefList<Canvas> canvases;
    return canvases;
}

} // namespace

float Canvas::scaleFactor() {
    return static_cast<float>(Screen::width()) / referenceWidth;
}

Vector2 Canvas::size() {
    return {referenceWidth, static_cast<float>(Screen::height()) / scaleFactor()};
}

bool Canvas::isRootCanvas() const {
    for (Transform* above = transform()->parent(); above; above = above->parent())
        if (above->GetComponent<Canvas>()) return false;
    return true;
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> roots = Enabled().Get();
    std::erase_if(roots, [](const Canvas* canvas) { return !canvas->isRootCanvas(); });
    return roots;
}

void Canvas::Awake() {
    RectTransform::Of(*gameObject());
}

void Canvas::OnEnable() {
    Enabled().Add(this);
}

void Canvas::OnDisable() {
    Enabled().Remove(this);
}

} // namespace engine
