/*
 * Builds an open box out of separate quads. Start raises the four floor corners by high and then
 * calls CreatMesh for each face, so the raised corners must be computed first. CreatMesh gives
 * each quad two sets of texture coordinates and the triangles from FanTriangles, then hands the
 * finished mesh to the object's filter and collider.
 */
#include "devtests/fffff.h"

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "shell/FormatNumber.h"

namespace app {
namespace {

std::string Text(engine::Vector2 p) {
    return "(" + FormatNumber(p.x) + ", " + FormatNumber(p.y) + ")";
}

} // namespace

std::vector<std::uint32_t> fffff::FanTriangles(std::size_t n) {
    std::vector<std::uint32_t> triangles;
    // Four vertices give (0, 2, 1) and (0, 3, 2). Testing i + 2 < n instead of i < n - 2 avoids
    // unsigned wrap-around, so fewer than three vertices give no triangles.
    for (std::uint32_t i = 0; i + 2 < n; ++i)
        triangles.insert(triangles.end(), {0, i + 2, i + 1});
    return triangles;
}

void fffff::Start() {
    if (auto* filter = g6 ? g6->GetComponent<engine::MeshFilter>() : nullptr; filter && filter->sharedMesh)
        filter->sharedMesh->uv2 = {{0, 0}, {5, 0}, {5, 5}, {0, 5}};
    else
        engine::Debug::LogError("fffff: g6 has no mesh for the texture-coordinate test");
    const engine::Vector3 up(0, high, 0);
    vv1 = v1 + up;
    vv2 = v2 + up;
    vv3 = v3 + up;
    vv4 = v4 + up;
    // Corner order decides which way a quad faces: the top runs round the opposite way to the
    // floor. The side from v4 to v1 gets no wall.
    CreatMesh(g1.get(), {v1, v2, v3, v4});
    CreatMesh(g2.get(), {v1, vv1, vv2, v2});
    CreatMesh(g3.get(), {v2, vv2, vv3, v3});
    CreatMesh(g4.get(), {v4, v3, vv3, vv4});
    CreatMesh(g5.get(), {vv2, vv1, vv4, vv3});
}

void fffff::CreatMesh(engine::SceneObject* object, const std::vector<engine::Vector3>& p) {
    auto* filter = object ? object->GetComponent<engine::MeshFilter>() : nullptr;
    if (!filter || p.size() != 4) {
        engine::Debug::LogError("fffff: a quad needs an object with a mesh holder and four corners");
        return;
    }
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->vertices = p;
    const float along = (p[1] - p[0]).magnitude();
    // uv2 is measured in edge lengths while uv always spans 0 to 1. With the default corners and
    // high = 4, the g2 wall gets (4, 0) as its second uv2 entry and (4, 1) as its third.
    mesh->uv2 = {{0, 0}, {along, 0}, {along, (p[2] - p[1]).magnitude()}, {0, (p[3] - p[0]).magnitude()}};
    mesh->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    engine::Debug::Log(Text(mesh->uv2[1]) + " " + Text(mesh->uv[1]));
    mesh->SetSubMeshCount(1);
    mesh->SetTriangles(FanTriangles(p.size()), 0);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    filter->sharedMesh = mesh;
    // The collider is optional here, unlike the filter.
    if (auto* collider = object->GetComponent<engine::MeshCollider>()) collider->sharedMesh = mesh;
}

} // namespace app
