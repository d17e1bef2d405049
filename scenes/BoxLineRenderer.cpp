/*
 * Takes four of the room box's corners, moves them into world space and hands them to the line
 * renderer on the same object. The line holds computed points, so a changed corner shows only
 * after CreateLine runs again.
 */
#include "scenes/BoxLineRenderer.h"

#include "engine/core/Debug.h"
#include "engine/platform/Input.h"
#include "engine/render/LineRenderer.h"

namespace app {

// Side faces take two v corners, then the same-numbered vv corners in reverse order. Keeping that
// order would send the line diagonally across the face.
std::vector<engine::Vector3> BoxLineRenderer::Outline(const MeshController& box, WallSpace face) {
    switch (face) {
    case WallSpace::Down:
        return {box.v1, box.v2, box.v3, box.v4};
    case WallSpace::Right:
        return {box.v1, box.v2, box.vv2, box.vv1};
    case WallSpace::Forword:
        return {box.v2, box.v3, box.vv3, box.vv2};
    case WallSpace::Left:
        return {box.v3, box.v4, box.vv4, box.vv3};
    case WallSpace::Up:
        return {box.vv1, box.vv2, box.vv3, box.vv4};
    case WallSpace::None:
        break;
    }
    return {};
}

void BoxLineRenderer::Start() {
    CreateLine();
}

void BoxLineRenderer::Update() {
    if (engine::Input::touchCount() > 0) CreateLine();
}

void BoxLineRenderer::CreateLine() {
    if (wallSpace == WallSpace::None) return;
    auto* line = gameObject()->GetComponent<engine::LineRenderer>();
    const MeshController* box = MeshController::Instance();
    // Nothing is reported here; the next frame with a touch tries again.
    if (!line || !box) return;
    // The corners are the face object's local points; the line runs through world positions.
    std::vector<engine::Vector3> points = Outline(*box, wallSpace);
    for (engine::Vector3& point : points)
        point = transform()->TransformPoint(point);
    line->SetPositions(std::move(points));
}

void BoxLineRenderer::ChangeLineColor(engine::Color color) {
    auto* line = gameObject()->GetComponent<engine::LineRenderer>();
    // A missing line renderer and a missing material end in the same error.
    engine::Material* material = line ? line->material() : nullptr;
    if (!material) {
        engine::Debug::LogError("BoxLineRenderer: " + gameObject()->name + " has no line material");
        return;
    }
    material->SetColor("_EmissionColor", color);
}

} // namespace app
