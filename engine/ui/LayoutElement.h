#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {

// The size an element asks of the layouts that place it.
class LayoutElement : public Component {
  public:
    float preferredWidth = 0;
    float preferredHeight = 0;

    Vector2 preferredSize() const { return {preferredWidth, preferredHeight}; }
};

} // namespace engine
