#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace app {

// On a scene's return button: a click leaves the session through the hub.
class ReturnButtonClickedEvent : public engine::Component {
  public:
    // The button on its own object, taken at start.
    engine::Ref<engine::Button> m_Button;

  protected:
    void Start() override;
};

} // namespace app
