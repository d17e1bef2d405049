/*
 * Places children one after another along one axis, chosen by vertical_, at the sizes they already
 * have. Along and Across let the same arithmetic serve rows and columns. preferredSize sums the
 * children along the axis and takes the largest across it; SetLayout reuses that result to align
 * the run.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {
namespace {

// The size along the layout's axis and across it.
float Along(Vector2 size, bool vertical) {
    return vertical ? size.y : size.x;
}
float Across(Vector2 size, bool vertical) {
    return vertical ? size.x : size.y;
}

} // namespace

Vector2 HorizontalOrVerticalLayoutGroup::preferredSize() const {
    const auto children = rectChildren();
    // The empty case stands apart because size() is unsigned and subtracting 1 from 0 would wrap
    // around.
    float along = children.empty() ? 0 : spacing * static_cast<float>(children.size() - 1);
    float across = 0;
    for (const RectTransform* child : children) {
        const Vector2 size = child->rect().size();
        along += Along(size, vertical_);
        across = std::max(across, Across(size, vertical_));
    }
    const Vector2 pad(static_cast<float>(padding.horizontal()), static_cast<float>(padding.vertical()));
    return vertical_ ? Vector2(across + pad.x, along + pad.y) : Vector2(along + pad.x, across + pad.y);
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    const auto children = rectChildren();
    const Vector2 inner = innerSize();
    const Vector2 fraction = alignment();
    // Takes the padding off again, leaving the bare run to compare with the inner area.
    const Vector2 needed = preferredSize() - Vector2(static_cast<float>(padding.horizontal()),
                                                     static_cast<float>(padding.vertical()));
    // The run as a whole takes the alignment along the axis, each child across it.
    float at = (Along(inner, vertical_) - Along(needed, vertical_)) * Along(fraction, vertical_);
    for (RectTransform* child : children) {
        const Vector2 size = child->rect().size();
        // With 200 units across, a child of 50 and a fraction of 0.5, the offset is 75.
        const float across =
            (Across(inner, vertical_) - Across(size, vertical_)) * Across(fraction, vertical_);
        const Vector2 offset = vertical_ ? Vector2(across, at) : Vector2(at, across);
        SetChild(*child, Vector2(static_cast<float>(padding.left), static_cast<float>(padding.top)) + offset,
                 size);
        at += Along(size, vertical_) + spacing;
    }
}

} // namespace engine
