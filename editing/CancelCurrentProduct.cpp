/*
 * Clears the current product after a short press that hits no object. Pressing resets ClickTime,
 * Update lets it grow, and release compares it with the limit.
 */
#include "editing/CancelCurrentProduct.h"

#include "editing/ProductsController.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"

namespace app {

void CancelCurrentProduct::Update() {
    // A dragging finger jumps the timer to 1, so the release counts as a long press as long as the
    // limit is no more than 1.
    if (engine::Input::touchCount() == 1 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Moved)
        ClickTime = 1;
    ClickTime += engine::Time::deltaTime();
}

void CancelCurrentProduct::OnPointerDown(const engine::PointerEventData&) {
    ClickTime = 0;
}

void CancelCurrentProduct::OnPointerUp(const engine::PointerEventData& eventData) {
    if (ClickTime >= kShortPressSeconds || !productsController) return;
    // The release point as it is, unmapped: this element lies over the screen, not the picture.
    const engine::Camera* camera = engine::Camera::main();
    engine::RaycastHit hit;
    // A hit keeps the selection; without a main camera the test is skipped and the selection is
    // cleared.
    if (camera &&
        engine::Physics::Raycast(camera->ScreenPointToRay({eventData.position.x, eventData.position.y, 0}),
                                 hit, kRayDistance, objectLayer))
        return;
    productsController->SetCurrentProduct(nullptr);
}

} // namespace app
