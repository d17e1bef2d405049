#pragma once

#include "engine/math/Vector3.h"

#include <vector>

namespace app {

// One edge of the room outline, from anyPointer to anotherPointer, as snapping reads it.
class Wall_Line {
  public:
    // False when both ends have the same x: the line is then x = b.
    bool Has_Slope = false;
    // z = slope x + b, set only with Has_Slope.
    float slope = 0;
    float b = 0;
    // Towards the side where products may stand; zero for a zero-length edge.
    engine::Vector3 Normal;
    engine::Vector3 anyPointer;
    engine::Vector3 anotherPointer;

    Wall_Line(engine::Vector3 from, engine::Vector3 to);

    // Whether the point lies on the products' side of the edge's infinite line (or on it); every
    // point does for a zero-length edge.
    bool Inside(engine::Vector3 point) const { return engine::Vector3::Dot(Normal, point - anyPointer) >= 0; }

    // One line per outline point, from point i to point (i + 1) mod n; none without points.
    static std::vector<Wall_Line> Outline(const std::vector<engine::Vector3>& points);
};

} // namespace app
