#pragma once

#include "engine/core/Component.h"

namespace app {

// On a scene's return button: a click leaves the session through the hub.
class ReturnButtonClickedEvent : public engine::Component {
  protected:
    void Start() override;
};

} // namespace app
