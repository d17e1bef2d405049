#pragma once

#include "engine/core/Component.h"

#include <string>

namespace engine {
class Transform;
}

namespace app {

// Opens "ErrMsg" toasts; lives across scene loads.
class MyHUDTool : public engine::Component {
  public:
    // Created on first use as the kept object "MyHUDTool".
    static MyHUDTool* Instance();

    void ShowErrMsg(engine::Transform* canvas, const std::string& ErrMsg, float delay);
};

} // namespace app
