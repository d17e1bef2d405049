#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace app {

class MeshController;

// A second set-up step that the wizard's flow never opens: its two buttons are bound and do nothing.
class StepTwoEventsController : public engine::Component {
  public:
    engine::Ref<engine::Button> button_Return, button_Over;
    engine::Ref<engine::RectTransform> arrow;
    engine::Ref<MeshController> t;

    void Return() {}
    void Over() {}

  protected:
    void Start() override;
};

} // namespace app
