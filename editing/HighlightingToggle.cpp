/*
 * Switches a constant outline on and off with the component's enabling, looking the object's
 * highlighter up at each use instead of keeping it.
 */
#include "editing/HighlightingToggle.h"

#include "editing/ProductHighlightingController.h"
#include "engine/core/SceneObject.h"

namespace app {

void HighlightingToggle::Awake() {
    // Called for its side effect of adding the highlighter when the object has none.
    ProductHighlightingController::OutlineOf(*gameObject());
}

void HighlightingToggle::OnEnable() {
    if (OnAtbegin) TrunOn();
}

void HighlightingToggle::OnDisable() {
    TrunOff();
}

void HighlightingToggle::TrunOn() {
    TrunOn(_Color);
}

void HighlightingToggle::TrunOn(engine::Color color) {
    ProductHighlightingController::OutlineOf(*gameObject()).ConstantOn(color);
}

void HighlightingToggle::TrunOff() {
    ProductHighlightingController::OutlineOf(*gameObject()).ConstantOff();
}

} // namespace app
