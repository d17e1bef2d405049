/*
 * Derives an edge's line equation and normal from its two ends, and chains outline points into a
 * closed loop of edges.
 */
#include "editing/Wall_Line.h"

namespace app {

Wall_Line::Wall_Line(engine::Vector3 from, engine::Vector3 to) : anyPointer(from), anotherPointer(to) {
    Has_Slope = from.x != to.x;
    if (Has_Slope) {
        slope = (from.z - to.z) / (from.x - to.x);
        b = from.z - slope * from.x;
    } else {
        b = from.x;
    }
    const engine::Vector3 edge = to - from;
    // A quarter turn in the xz plane: edge (2, 0, 0) gives (0, 0, 1), so the points' order decides
    // the inner side.
    Normal = engine::Vector3(-edge.z, edge.y, edge.x).normalized();
}

std::vector<Wall_Line> Wall_Line::Outline(const std::vector<engine::Vector3>& points) {
    std::vector<Wall_Line> lines;
    lines.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        lines.emplace_back(points[i], points[(i + 1) % points.size()]);
    return lines;
}

} // namespace app
