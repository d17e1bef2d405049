#include "editing/ProductHighlightingController.h"

#include "engine/core/SceneObject.h"

namespace app {

engine::Highlighter& ProductHighlightingController::Outline() {
    // Looked up rather than kept: a copied product has its own highlighter.
    engine::Highlighter* outline = GetComponent<engine::Highlighter>();
    return outline ? *outline : *gameObject()->AddComponent<engine::Highlighter>();
}

void ProductHighlightingController::HighlightingOn() {
    Outline().ConstantOn(engine::Color::cyan());
}

void ProductHighlightingController::HighlightingOff() {
    Outline().ConstantOff();
}

} // namespace app
