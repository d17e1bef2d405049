/*
 * Switches a flashing outline on its own object by key or by direct call, asking
 * ProductHighlightingController for the object's outline at each use instead of keeping it.
 */
#include "editing/ProductsFlashingController.h"

#include "editing/ProductHighlightingController.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Input.h"

namespace app {

void ProductsFlashingController::Awake() {
    ProductHighlightingController::OutlineOf(*gameObject());
}

void ProductsFlashingController::Update() {
    // K is tested after L, so when both go down in one frame the off call comes last.
    if (engine::Input::GetKeyDown(engine::KeyCode::L)) FlashOn();
    if (engine::Input::GetKeyDown(engine::KeyCode::K)) FlashOff();
}

void ProductsFlashingController::FlashOn() {
    ProductHighlightingController::OutlineOf(*gameObject())
        .FlashingOn(flashingStartColor, flashingEndColor, flashingFrequency);
}

void ProductsFlashingController::FlashOff() {
    ProductHighlightingController::OutlineOf(*gameObject()).FlashingOff();
}

} // namespace app
