/*
 * Sizes the element's rectangle to the preferred size that LayoutRebuilder measures, one axis at a
 * time, leaving an unconstrained axis untouched.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ContentSizeFitter::SetLayoutHorizontal() {
    if (horizontalFit == FitMode::Unconstrained) return;
    RectTransform::Of(*gameObject())
        .SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal,
                                   LayoutRebuilder::PreferredSize(*gameObject()).x);
}

void ContentSizeFitter::SetLayoutVertical() {
    if (verticalFit == FitMode::Unconstrained) return;
    // Measured here rather than kept from the horizontal pass, so a width set before this call is
    // already in place.
    RectTransform::Of(*gameObject())
        .SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical,
                                   LayoutRebuilder::PreferredSize(*gameObject()).y);
}

void ContentSizeFitter::LateUpdate() {
    LayoutRebuilder::RebuildFrom(*this);
}

} // namespace engine
