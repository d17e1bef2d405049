/*
 * Keeps a line's points and material, and turns the points into camera-facing triangles on
 * request. The points stay in world space; FacingTriangles builds a new list for the camera it is
 * given and stores nothing. The material is shared until material() swaps in a copy, and
 * instanced_ records which of the two is held.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <string>

namespace engine {

// instanced_ is left at false even when the source had its own copy, because both lines now hold
// that one.
LineRenderer::LineRenderer(const LineRenderer& other)
    : EnabledList(other), widthMultiplier(other.widthMultiplier), positions_(other.positions_),
      material_(other.material_) {}

void LineRenderer::SetPositionCount(int count) {
    positions_.resize(static_cast<std::size_t>(std::max(count, 0)), Vector3::zero());
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= positionCount()) {
        Debug::LogError("LineRenderer: position " + std::to_string(index) + " is out of range");
        return;
    }
    positions_[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions_[static_cast<std::size_t>(index)]
                                                 : Vector3::zero();
}

void LineRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    // The new material may be in use elsewhere, so the next material() call has to copy it again.
    instanced_ = false;
}

Material* LineRenderer::material() {
    if (material_ && !instanced_) {
        material_ = material_->MakeInstance();
        instanced_ = true;
    }
    return material_.get();
}

std::vector<LineVertex> LineRenderer::FacingTriangles(const Camera& camera) const {
    std::vector<LineVertex> triangles;
    if (positions_.size() < 2) return triangles;
    const Vector3 eye = camera.transform()->position();
    const Vector3 forward = camera.transform()->forward();
    float total = 0;
    for (std::size_t i = 1; i < positions_.size(); ++i)
        total += Vector3::Distance(positions_[i - 1], positions_[i]);
    const float half = widthMultiplier / 2;
    // How far a point lies in front of the near plane.
    const auto ahead = [&](Vector3 point) {
        return Vector3::Dot(point - eye, forward) - camera.nearClipPlane;
    };
    float along = 0;
    for (std::size_t i = 1; i < positions_.size(); ++i) {
        Vector3 a = positions_[i - 1], b = positions_[i];
        // Points at distances 0, 2 and 8 along the line get u 0, 0.25 and 1. When all points
        // coincide the total is 0, and u stays 0 instead of dividing by it.
        float u0 = total > 0 ? along / total : 0;
        // Advanced before the near-plane test, so that segments left out still count towards the u
        // of later ones.
        along += Vector3::Distance(a, b);
        float u1 = total > 0 ? along / total : 0;
        const float da = ahead(a), db = ahead(b);
        if (da < 0 && db < 0) continue;
        if (da < 0 || db < 0) {
            // The signs differ here, so the divisor is never 0. With da = -1 and db = 3, t is -1 /
            // -4 = 0.25, a quarter of the way from a to b.
            const float t = da / (da - db);
            const Vector3 cut = a + (b - a) * t;
            const float uCut = u0 + (u1 - u0) * t;
            if (da < 0) {
                a = cut;
                u0 = uCut;
            } else {
                b = cut;
                u1 = uCut;
            }
        }
        // Two triangles turned about the segment to face the camera.
        const Vector3 towardsEye = camera.orthographic ? forward * -1.0f : eye - (a + b) * 0.5f;
        const Vector3 side = Vector3::Cross(b - a, towardsEye).normalized() * half;
        const LineVertex corners[4] = {
            {a - side, {u0, 0}}, {a + side, {u0, 1}}, {b - side, {u1, 0}}, {b + side, {u1, 1}}};
        // Both triangles share the edge between corners 1 and 2 and wind the same way.
        for (const int corner : {0, 1, 2, 2, 1, 3})
            triangles.push_back(corners[corner]);
    }
    return triangles;
}

} // namespace engine
