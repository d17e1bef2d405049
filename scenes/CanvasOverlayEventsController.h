#pragma once

#include "engine/core/Component.h"

namespace app {

// The photo room set-up's overlay: its leave button asks before the session hands back to the host.
class CanvasOverlayEventsController : public engine::Component {
  protected:
    void Start() override;
};

} // namespace app
