#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/EnabledList.h"
#include "engine/render/Material.h"

#include <memory>
#include <vector>

namespace engine {

class Camera;

// A corner of a line's drawn strip: u runs from 0 to 1 along the whole line, v across it.
struct LineVertex {
    Vector3 position;
    Vector2 uv;
};

// A strip through world positions, turned to face the camera and widthMultiplier wide. Its
// material's "_MainTex" runs once along the whole line (times its texture scale, so a scale of
// (length / width, 1) repeats it every width); the colour is "_Color" times the texture plus
// "_EmissionColor", unlit.
class LineRenderer : public EnabledList<LineRenderer> {
  public:
    float widthMultiplier = 1;

    LineRenderer() = default;
    // A copy shares the material until it asks for its own.
    LineRenderer(const LineRenderer& other);

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Growing adds points at the origin.
    void SetPositionCount(int count);
    // Refused with an error for an index out of range.
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const; // the origin out of range
    void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }
    const std::vector<Vector3>& positions() const { return positions_; }

    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This line's own copy of the material, made on first access; null without a material.
    Material* material();

    // The strip as triangles facing the camera, six vertices per segment. Each segment is first
    // cut to its part in front of the camera's near plane (its u cut with it); a segment wholly
    // behind it is left out, since projecting points behind the camera turns them over.
    std::vector<LineVertex> FacingTriangles(const Camera& camera) const;

    // Every active and enabled line, in the order they were enabled.
    static std::vector<LineRenderer*> allLines() { return Live(); }

  private:
    std::vector<Vector3> positions_;
    std::shared_ptr<Material> material_;
    bool instanced_ = false;
};

} // namespace engine
