/*
 * Allows both landscape orientations once the selected product's button group starts.
 */
#include "ar/ButtonPanels.h"

#include "engine/core/Screen.h"

namespace app {

void ButtonPanelThree::Start() {
    engine::Screen::autorotateToLandscapeLeft() = true;
    engine::Screen::autorotateToLandscapeRight() = true;
}

} // namespace app
