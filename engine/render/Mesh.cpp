/*
 * Checks triangle lists as they are stored, and derives normals and bounds from them.
 * SetSubMeshCount has to make room before SetTriangles can fill a submesh. The vertices are public
 * and may shrink afterwards, so both recalculations compare each submesh's largest index with the
 * present vertex count and test single indices only when that fails. Neither runs by itself: call
 * them again after changing vertices or triangles.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Debug.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Mesh::SetSubMeshCount(int count) {
    if (count < 0) {
        Debug::LogError("Mesh \"" + name + "\": a submesh count of " + std::to_string(count) + " is refused");
        return;
    }
    submeshes_.resize(static_cast<std::size_t>(count));
}

bool Mesh::SetTriangles(std::vector<std::uint32_t> triangles, int submesh) {
    const auto refuse = [&](const std::string& why) {
        Debug::LogError("Mesh \"" + name + "\": triangles refused, " + why);
        return false;
    };
    if (submesh < 0 || submesh >= subMeshCount())
        return refuse("submesh " + std::to_string(submesh) + " is out of range");
    if (triangles.size() % 3 != 0) return refuse("the index count is not a multiple of three");
    // No branch per index, so that the loop vectorizes.
    std::uint32_t largest = 0;
    for (const std::uint32_t index : triangles)
        largest = index > largest ? index : largest;
    // An empty list is let through first: its largest is 0, which a mesh without vertices would
    // otherwise refuse.
    if (!triangles.empty() && largest >= vertices.size())
        return refuse("index " + std::to_string(largest) + " is out of the vertex range");
    // Reached only after every check, so a refused call leaves the old triangles in place.
    submeshes_[static_cast<std::size_t>(submesh)] = {std::move(triangles), largest};
    return true;
}

const std::vector<std::uint32_t>& Mesh::GetTriangles(int submesh) const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::vector<std::uint32_t> none;
    return submesh >= 0 && submesh < subMeshCount() ? submeshes_[static_cast<std::size_t>(submesh)].triangles
                                                    : none;
}

std::vector<std::uint32_t> Mesh::FanTriangles(std::size_t count) {
    std::vector<std::uint32_t> triangles;
    // Five vertices give (0, 2, 1), (0, 3, 2) and (0, 4, 3). Writing k + 2 < count rather than k <
    // count - 2 keeps a count of 0 or 1 from wrapping round to a huge number.
    for (std::uint32_t k = 0; k + 2 < count; ++k)
        triangles.insert(triangles.end(), {0, k + 2, k + 1});
    return triangles;
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> sums(vertices.size(), Vector3::zero());
    for (const Submesh& submesh : submeshes_) {
        const std::vector<std::uint32_t>& triangles = submesh.triangles;
        const bool inRange = InRange(submesh);
        for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
            const std::uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
            // A triangle with even one missing vertex is skipped whole.
            if (!inRange && (a >= vertices.size() || b >= vertices.size() || c >= vertices.size())) continue;
            // Twice the area in length: the larger face weighs more.
            const Vector3 face = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
            sums[a] += face;
            sums[b] += face;
            sums[c] += face;
        }
    }
    for (auto& sum : sums) {
        const float length = std::sqrt(sum.x * sum.x + sum.y * sum.y + sum.z * sum.z);
        // Faces that cancel each other out also sum to length 0 and would divide by it.
        sum = length > 0 ? sum / length : Vector3::zero();
    }
    normals = std::move(sums);
}

void Mesh::RecalculateBounds() {
    // Vertices are shared by several triangles: each used one is taken once.
    std::vector<std::uint8_t> used(vertices.size());
    for (const Submesh& submesh : submeshes_) {
        const bool inRange = InRange(submesh);
        for (const std::uint32_t index : submesh.triangles)
            if (inRange || index < vertices.size()) used[index] = 1;
    }
    // The box starts from the first used vertex rather than from the origin, which would otherwise
    // be pulled into it.
    const auto first = static_cast<std::size_t>(std::find(used.begin(), used.end(), 1) - used.begin());
    // Reset before the early return, so that a mesh that lost its triangles doesn't keep its old
    // box.
    bounds_ = Bounds();
    if (first == used.size()) return;
    Vector3 low = vertices[first], high = low;
    for (std::size_t i = first + 1; i < vertices.size(); ++i)
        if (used[i]) {
            low = Vector3::Min(low, vertices[i]);
            high = Vector3::Max(high, vertices[i]);
        }
    bounds_.SetMinMax(low, high);
}

} // namespace engine
