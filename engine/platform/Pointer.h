#pragma once

#include "engine/math/Vector2.h"

namespace engine {

// The primary pointer as touch handlers read it: the first touch when there are touches, else the
// left mouse button. Edges are those of the current frame. A touch that ends stays in the frame's
// touches, so in the release frame the position is where the finger lifted.
class Pointer {
  public:
    static bool down();
    static bool up();
    static bool held();
    // The last touch, else the mouse; pixels, origin at the bottom left.
    static Vector2 position();
};

} // namespace engine
