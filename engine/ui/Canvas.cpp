/*
 * Derives a canvas's pixel area, scale and unit size from its camera or the screen on every call,
 * so a resize needs no update here. Enabled canvases sit in one shared list, which OnEnable and
 * OnDisable maintain and RootCanvases filters.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RefList.h"

namespace engine {
namespace {

RefList<Canvas>& Enabled() {
    static RefList<Canvas> canvases;
    return canvases;
}

} // namespace

Camera* Canvas::camera() const {
    return renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.get() : nullptr;
}

Rect Canvas::pixelRect() const {
    if (const Camera* drawing = camera()) return drawing->pixelRect();
    return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

float Canvas::scaleFactor() const {
    return pixelRect().width / referenceWidth;
}

Vector2 Canvas::size() const {
    const Rect pixels = pixelRect();
    // A 1024 × 768 viewport gives a scale of 0.5 and so a size of 2048 × 1536 units.
    const float scale = pixels.width / referenceWidth;
    return {referenceWidth, scale > 0 ? pixels.height / scale : 0}; // an empty viewport lays out nothing
}

bool Canvas::isRootCanvas() const {
    for (Transform* above = transform()->parent(); above; above = above->parent())
        if (above->GetComponent<Canvas>()) return false;
    return true;
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> roots = Enabled().Get();
    // Roots are tested on each call, so reparenting an enabled canvas needs no change to the list.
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
