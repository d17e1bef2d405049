#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace app {

// The selection outline of a placed product. The outline itself is drawn by the platform's
// highlighter; here it is the state that highlighter is asked to show.
class ProductHighlightingController : public engine::Component {
  public:
    struct Outline {
        bool constant = false; // the constant outline is on
        engine::Color constantColor = engine::Color::cyan();
    };

    const Outline& ho() const { return ho_; }

    void HighlightingOn();
    void HighlightingOff();
    // Called once a model unit's meshes are built. The outline takes the product's renderers when it
    // is drawn, so there is no kept list to refresh yet.
    void ResetHighliting() {}

  private:
    Outline ho_;
};

} // namespace app
