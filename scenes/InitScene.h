#pragma once

#include "engine/core/Component.h"

namespace app {

// Set-up of the editor scene: the main camera draws the room into a texture the size of the
// background picture, and the scene state learns which band of the screen shows it.
class InitScene : public engine::Component {
  protected:
    void Start() override;
};

} // namespace app
