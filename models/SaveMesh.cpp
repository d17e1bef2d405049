/*
 * Builds OBJ text from a mesh in one pass: header, positions, texture coordinates, then a face
 * block per submesh. Positions and texture coordinates are written in vertex order, so a face
 * corner can use one number for both. Start is separate from this and only gives the object a
 * fixed collider.
 */
#include "models/SaveMesh.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "shell/FormatNumber.h"

#include <unordered_set>

namespace app {

void SaveMesh::Start() {
    auto* collider = GetComponent<engine::BoxCollider>();
    if (!collider) collider = gameObject()->AddComponent<engine::BoxCollider>();
    collider->size = engine::Vector3(0.5f, 2, 0.5f);
    collider->center = engine::Vector3(0, 0.5f, 0);
}

std::string SaveMesh::MeshToString(const engine::MeshFilter& filter, engine::Vector3 scale) {
    const engine::Mesh* mesh = filter.sharedMesh.get();
    if (!mesh) {
        engine::Debug::LogError("SaveMesh: \"" + filter.gameObject()->name + "\" has no mesh to write");
        return {};
    }
    // An unset "_MainTex", or no material at all, tiles by (1, 1) without offset.
    engine::Vector2 tiling(1, 1), offset(0, 0);
    // The renderer is optional; without one the coordinates are written as they stand.
    if (const auto* renderer = filter.GetComponent<engine::MeshRenderer>())
        if (const auto material = renderer->sharedMaterial()) {
            tiling = material->GetTextureScale("_MainTex");
            offset = material->GetTextureOffset("_MainTex");
        }

    std::string text = "mtllib design.mtl\ng " + filter.gameObject()->name + "\n";
    for (const engine::Vector3& v : mesh->vertices)
        text += "v " + FormatNumber(v.x * scale.x) + " " + FormatNumber(v.y * scale.y) + " " +
                FormatNumber(v.z * scale.z) + "\n";
    text += "\n";

    // The logo keeps its own texture coordinates.
    std::unordered_set<std::uint32_t> logo;
    if (mesh->subMeshCount() > 1) logo.insert(mesh->GetTriangles(1).begin(), mesh->GetTriangles(1).end());
    for (std::size_t i = 0; i < mesh->uv.size(); ++i) {
        engine::Vector2 uv = mesh->uv[i];
        // A vertex that both layers use counts as logo and stays untiled, since it has only one
        // "vt" line.
        if (!logo.contains(static_cast<std::uint32_t>(i)))
            uv = engine::Vector2(uv.x * tiling.x + offset.x, uv.y * tiling.y + offset.y);
        text += "vt " + FormatNumber(uv.x) + " " + FormatNumber(uv.y) + "\n";
    }

    for (int s = 0; s < mesh->subMeshCount(); ++s) {
        text += "\n";
        // A third or later submesh gets no "usemtl" line, so its faces stay under Material_logo.
        if (s == 0)
            text += "usemtl Material_design\n";
        else if (s == 1)
            text += "usemtl Material_logo\n";
        const auto& triangles = mesh->GetTriangles(s);
        const auto corner = [](std::uint32_t index) {
            // OBJ counts from 1. Widening before the addition keeps the largest 32-bit index from
            // wrapping to 0.
            const std::string number = std::to_string(std::uint64_t{index} + 1);
            return number + "/" + number;
        };
        // Indices 0, 1, 2 become "f 1/1 3/3 2/2"; one or two left-over indices at the end are
        // dropped.
        for (std::size_t t = 0; t + 2 < triangles.size(); t += 3)
            text += "f " + corner(triangles[t]) + " " + corner(triangles[t + 2]) + " " +
                    corner(triangles[t + 1]) + "\n";
    }
    return text;
}

} // namespace app
