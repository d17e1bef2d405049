#include "editing/ProductHighlightingController.h"

namespace app {

void ProductHighlightingController::HighlightingOn() {
    ho_.constant = true;
    ho_.constantColor = engine::Color::cyan();
}

void ProductHighlightingController::HighlightingOff() {
    ho_.constant = false;
}

} // namespace app
