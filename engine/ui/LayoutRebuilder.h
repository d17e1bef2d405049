#pragma once

#include "engine/math/Vector2.h"

namespace engine {

class Component;
class RectTransform;
class SceneObject;

// Applies the layout components (content-size fitters and layout groups) of a part of the UI.
class LayoutRebuilder {
  public:
    // Lays out the element and everything active below it now: fitters size their elements from
    // the inside out (a width before the height that may follow from it), then layout groups place
    // their children from the outside in.
    static void ForceRebuildLayoutImmediate(RectTransform& layoutRoot);

    // The size an element asks for: its layout group's, else its text's; a LayoutElement's
    // preferred width or height above zero takes the place of that axis.
    static Vector2 PreferredSize(const SceneObject& element);

    // The end-of-frame pass of a layout component: rebuilds from its element when that is the
    // outermost element with layout components and `layout` the first enabled one on it, so that
    // each part of the UI is laid out once.
    static void RebuildFrom(const Component& layout);
};

} // namespace engine
