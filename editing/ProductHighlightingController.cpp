/*
 * Shows a constant cyan outline on its object through a highlighter that is looked up, and added
 * if missing, at each use.
 */
#include "editing/ProductHighlightingController.h"

#include "engine/core/SceneObject.h"

namespace app {

engine::Highlighter& ProductHighlightingController::OutlineOf(engine::SceneObject& object) {
    // An existing highlighter is reused, so repeated calls do not pile up components.
    engine::Highlighter* outline = object.GetComponent<engine::Highlighter>();
    return outline ? *outline : *object.AddComponent<engine::Highlighter>();
}

void ProductHighlightingController::Awake() {
    OutlineOf(*gameObject());
}

void ProductHighlightingController::HighlightingOn() {
    OutlineOf(*gameObject()).ConstantOn(engine::Color::cyan());
}

void ProductHighlightingController::HighlightingOff() {
    OutlineOf(*gameObject()).ConstantOff();
}

} // namespace app
