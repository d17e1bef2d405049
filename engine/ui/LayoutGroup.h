#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Text.h"

#include <vector>

namespace engine {

class RectTransform;

// Space kept free inside an element's edges, in canvas units.
struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

// Base of the layouts that place the children of their element: the active children with a
// RectTransform, in sibling order. Layouts are applied at the end of every frame (LateUpdate) and at
// once by LayoutRebuilder::ForceRebuildLayoutImmediate. A placed child is anchored at its parent's
// top left corner.
class LayoutGroup : public Component {
  public:
    RectOffset padding;
    // Where the children sit in the space left over.
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // The size the children ask for, padding included.
    virtual Vector2 preferredSize() const = 0;
    // Places the children in the element's rectangle.
    virtual void SetLayout() = 0;

  protected:
    LayoutGroup() = default;
    void LateUpdate() override;

    std::vector<RectTransform*> rectChildren() const;
    // Puts a child with its top left corner at `topLeft` (x right, y down from this element's top
    // left) and gives it `size`.
    void SetChild(RectTransform& child, Vector2 topLeft, Vector2 size) const;
    // childAlignment as fractions of the space left over: x from the left, y from the top.
    Vector2 alignment() const;
    // The inner size: the rectangle less the padding.
    Vector2 innerSize() const;
};

} // namespace engine
