#include "scenes/CanvasOverlayEventsController.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "session/SceneDataController.h"

namespace app {

void CanvasOverlayEventsController::Start() {
    engine::SceneObject* leave = gameObject()->Find("Button_Leave");
    auto* button = leave ? leave->GetComponent<engine::Button>() : nullptr;
    if (!button) return;
    button->onClick.Add([] { SceneDataController::Instance()->ShowLeaveDialog(); });
}

} // namespace app
