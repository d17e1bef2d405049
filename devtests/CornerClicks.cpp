/*
 * Collects clicked screen points and, on a key press, turns the first four into a corner and three
 * directions in space. GetPointers builds plane normals from the points and leaves the floor or
 * ceiling normal to the subclass's Solve. PlaceMarkers then shows the result held in v.
 */
#include "devtests/CornerClicks.h"

#include "devtests/DevText.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "shell/FormatNumber.h"

namespace app {

void CornerClicks::Start() {
    vector2s.clear();
}

void CornerClicks::Update() {
    if (engine::Input::GetMouseButtonDown(0)) {
        const engine::Vector2 p = engine::Input::mousePosition();
        vector2s.push_back(p);
        engine::Debug::Log(FormatNumber(p.x) + "   " + FormatNumber(p.y));
    }
    if (engine::Input::GetMouseButtonDown(1) && !vector2s.empty()) {
        vector2s.pop_back();
        engine::Debug::Log(std::to_string(vector2s.size()));
    }
    // The points stay after a solve and their order gives them their roles. A fifth click changes
    // nothing until earlier ones are taken away.
    if (engine::Input::GetKeyDown(engine::KeyCode::L) && vector2s.size() > 3) {
        v = GetPointers(vector2s[0], vector2s[1], vector2s[2], vector2s[3], kDepth);
        engine::Debug::Log(DevText(v[1] - v[0]));
        PlaceMarkers();
    }
}

std::array<engine::Vector3, 4> CornerClicks::GetPointers(engine::Vector2 vScreen_center,
                                                         engine::Vector2 vScreen_Vertical,
                                                         engine::Vector2 vScreen_HorizontalOne,
                                                         engine::Vector2 vScreen_HorizontalTwo, float depth) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        engine::Debug::LogError("plane from points: no main camera to see the clicks through");
        return {};
    }
    auto world = [&](engine::Vector2 p) { return camera->ScreenToWorldPoint({p.x, p.y, depth}); };
    const engine::Vector3 pc = world(vScreen_center);
    // Each product is perpendicular to the plane through the world origin, the corner and the
    // other point.
    const engine::Vector3 n1 = engine::Vector3::Cross(pc, world(vScreen_Vertical));
    const engine::Vector3 n2 = engine::Vector3::Cross(pc, world(vScreen_HorizontalOne));
    const engine::Vector3 n3 = engine::Vector3::Cross(pc, world(vScreen_HorizontalTwo));
    const engine::Vector3 g = Solve(n1, n2, n3, vScreen_center, vScreen_Vertical, depth);
    // A cross product with g lies in the solved plane and also in that edge's own plane, so it
    // runs along the edge. For a corner (0, -1, 10) and an edge point (1, -1, 10), n2 is (0, 10,
    // 1); with g = (0, 1, 0) the direction is (1, 0, 0), towards the clicked point.
    return {pc, pc + g.normalized() * 2, pc + engine::Vector3::Cross(g, n2).normalized() * 2,
            pc + engine::Vector3::Cross(g, n3).normalized() * 2};
}

void CornerClicks::PlaceMarkers() {
    if (!go) {
        engine::Debug::LogError("plane from points: no marker to place");
        return;
    }
    // One turn serves all four markers: it takes the up axis onto the solved normal.
    const engine::Quaternion turn = engine::Quaternion::FromToRotation(engine::Vector3::up(), v[1] - v[0]);
    for (const engine::Vector3& point : v) {
        engine::SceneObject* marker = engine::Instantiate(*go);
        // The solved points are read as local to this object, so its own placement shifts, turns
        // and scales where the markers land.
        marker->transform()->SetPosition(transform()->TransformPoint(point));
        marker->transform()->SetRotation(turn);
    }
}

} // namespace app
