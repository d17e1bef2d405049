#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace app {

// The photo room set-up's overlay: its leave button asks before the session hands back to the host.
class CanvasOverlayEventsController : public engine::Component {
  public:
    // The set-up controls over the box (handles and their "Panel"), hidden while a face is dragged.
    engine::Ref<engine::SceneObject> panal_Controller;
    // The step's own controls, hidden with them.
    engine::Ref<engine::SceneObject> panal_StepOne;

  protected:
    void Start() override;
};

} // namespace app
