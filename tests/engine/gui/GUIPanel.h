#pragma once

#include "engine/core/Component.h"

#include <functional>

namespace test {

// Draws whatever the test gives it on each GUI pass.
class GUIPanel : public engine::Component {
  public:
    std::function<void()> draw;

  protected:
    void OnGUI() override {
        if (draw) draw();
    }
};

} // namespace test
