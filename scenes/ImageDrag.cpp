/*
 * Switches one face of the room between a size button and a border sign that moves the face while
 * held. Start shifts the handle inward by the letterbox margin and chooses once between the two;
 * Update then repeats the choice while a touch or mouse button is down. The face itself belongs to
 * MeshController, whose corners are read here and whose flag b follows the pointer events.
 */
#include "scenes/ImageDrag.h"

#include "engine/core/Screen.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace app {

MeshController* ImageDrag::T() {
    if (!t) t = MeshController::Instance();
    return t.get();
}

void ImageDrag::SetT(MeshController*) {
    t = MeshController::Instance();
}

void ImageDrag::Awake() {
    rect_trans = &engine::RectTransform::Of(*gameObject());
}

void ImageDrag::Start() {
    InitPosition();
    ShowSign();
}

void ImageDrag::Update() {
    // Driven by the pressed flag rather than by pointer movement, so MoveWalls is called in each
    // frame of the press, even when the finger rests.
    if (pointerDown)
        if (MeshController* box = T()) box->MoveWalls(sign_WallSpace);
    if (engine::Input::touchCount() > 0 || engine::Input::GetMouseButton(0)) ShowSign();
}

void ImageDrag::InitPosition() {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const float perPixel = engine::Canvas::referenceWidth / static_cast<float>(engine::Screen::width());
    // The margin in canvas units: with rect.y at 0.1 on a 1000 by 2000 screen, 200 pixels become
    // 0.2 of the reference width.
    const float vertical = camera->rect.y * perPixel * static_cast<float>(engine::Screen::height());
    const float horizontal = camera->rect.x * engine::Canvas::referenceWidth;
    engine::Vector3& at = transform()->localPosition;
    switch (sign_WallSpace) {
    case WallSpace::Down:
        at.y += vertical;
        break;
    case WallSpace::Up:
        at.y -= vertical;
        break;
    case WallSpace::Right:
        at.x -= horizontal;
        break;
    case WallSpace::Left:
        at.x += horizontal;
        break;
    case WallSpace::Forword:
    case WallSpace::None:
        break;
    }
}

void ImageDrag::ShowSign() {
    MeshController* box = T();
    const engine::Camera* camera = engine::Camera::main();
    if (!box || !box->g1 || !camera) return;
    const auto viewport = [&](engine::Vector3 corner) {
        return camera->WorldToViewportPoint(box->g1->transform()->TransformPoint(corner));
    };
    bool sign = false;
    switch (sign_WallSpace) {
    case WallSpace::Down:
        // Viewport coordinates run from 0 to 1 across the camera's picture, so a corner below 0 or
        // above 1 has left it on that side.
        sign = viewport(box->v2).y < 0;
        break;
    case WallSpace::Right:
        sign = viewport(box->v2).x > 1;
        break;
    case WallSpace::Left:
        sign = viewport(box->vv3).x < 0;
        break;
    case WallSpace::Up: {
        sign = viewport(box->vv3).y > 1;
        const float perPixel = engine::Canvas::referenceWidth / static_cast<float>(engine::Screen::width());
        if (title_rect)
            title_rect->SetAnchoredPosition(
                sign ? engine::Vector2{0, (kTitleHeight - static_cast<float>(engine::Screen::height())) *
                                              perPixel}
                     : engine::Vector2{0, -kTitleHeight});
        break;
    }
    case WallSpace::Forword:
    case WallSpace::None:
        return;
    }
    if (auto* image = gameObject()->GetComponent<engine::Image>()) image->SetEnabled(sign);
    if (Button_Set_Size) Button_Set_Size->SetActive(!sign);
}

void ImageDrag::OnPointerDown(const engine::PointerEventData&) {
    // Cleared for the length of the press and set again in OnPointerUp; the two handlers must stay
    // paired.
    if (MeshController* box = T()) box->b = false;
    pointerDown = true;
}

void ImageDrag::OnPointerUp(const engine::PointerEventData&) {
    if (MeshController* box = T()) box->b = true;
    pointerDown = false;
}

} // namespace app
