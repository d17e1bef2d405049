#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Vertex lists and triangle lists, one per submesh, with 32-bit indices into the vertex lists.
// Plain data: only the renderer reads it for drawing.
class Mesh {
  public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    // The second texture coordinates (repeats per unit of length on room surfaces); not drawn.
    std::vector<Vector2> uv2;

    int subMeshCount() const { return static_cast<int>(submeshes_.size()); }
    // Growing adds empty submeshes; shrinking drops the last ones. Negative counts are refused.
    void SetSubMeshCount(int count);

    // Three indices per triangle, each below the vertex count. Refused with an error (the submesh
    // unchanged) for a submesh out of range, a count not a multiple of three or an index out of range.
    bool SetTriangles(std::vector<std::uint32_t> triangles, int submesh);
    // Empty for a submesh out of range.
    const std::vector<std::uint32_t>& GetTriangles(int submesh) const;
    // The triangles of a convex polygon of `count` vertices fanned from vertex 0, facing the side
    // from which the polygon's corners run anticlockwise; none below three vertices.
    static std::vector<std::uint32_t> FanTriangles(std::size_t count);

    // Each vertex takes the area-weighted sum of the faces it belongs to, normalised (clockwise
    // faces face the viewer); a vertex in no face, or only in degenerate ones, gets (0, 0, 0).
    void RecalculateNormals();
    // The box around the vertices the triangles use; an empty box at the origin when there are none.
    void RecalculateBounds();
    const Bounds& bounds() const { return bounds_; }

  private:
    struct Submesh {
        std::vector<std::uint32_t> triangles;
        // Taken when the triangles are set: the vertices may be replaced since, and a list whose
        // largest index is in range needs no check per index.
        std::uint32_t largest = 0;
    };

    bool InRange(const Submesh& submesh) const {
        return submesh.triangles.empty() || submesh.largest < vertices.size();
    }

    std::vector<Submesh> submeshes_;
    Bounds bounds_;
};

} // namespace engine
