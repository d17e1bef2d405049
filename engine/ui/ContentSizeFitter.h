#pragma once

#include "engine/core/Component.h"

namespace engine {

// Sizes its element to the element's preferred size (LayoutRebuilder::PreferredSize) along the
// fitted axes, keeping the anchors. Applied at the end of every frame and at once by
// LayoutRebuilder::ForceRebuildLayoutImmediate or the calls below.
class ContentSizeFitter : public Component {
  public:
    enum class FitMode { Unconstrained, PreferredSize };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    // Measures and sizes now along one axis; nothing for an unconstrained one.
    void SetLayoutHorizontal();
    void SetLayoutVertical();

  protected:
    void LateUpdate() override;
};

} // namespace engine
