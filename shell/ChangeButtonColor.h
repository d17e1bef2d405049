#pragma once

#include "engine/core/Component.h"

namespace app {

// Lights the button's child "Image" while the button is the UI's selected object.
class ChangeButtonColor : public engine::Component {
  protected:
    void Update() override;
};

} // namespace app
