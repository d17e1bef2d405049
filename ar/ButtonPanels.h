#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "shell/MToggle.h"

namespace app {

// The button groups of the AR panel; each holds its buttons for the panel to bind and show.
class ButtonPanelOne : public engine::Component {
  public:
    engine::Ref<engine::Button> Button_AddProduct;
    engine::Ref<engine::Button> Button_TakePicture;
};

class ButtonPanelTwo : public engine::Component {
  public:
    engine::Ref<MToggle> Toggle_Place;
    engine::Ref<engine::Button> Button_Place;
};

// The selected product's buttons, bound by the scene; the screen may turn to landscape while it exists.
class ButtonPanelThree : public engine::Component {
  public:
    engine::Ref<engine::Button> button_Introduction;
    engine::Ref<engine::Button> button_Replace;
    engine::Ref<engine::Button> button_Copy;
    engine::Ref<engine::Button> button_Delete;

  protected:
    void Start() override;
};

class ButtonPanelFour : public engine::Component {
  public:
    engine::Ref<engine::Button> Button_AddProduct;
    engine::Ref<engine::Button> Button_Save;
    engine::Ref<engine::Button> Button_Save_Select;
};

} // namespace app
