#include "engine/render/Mesh.h"

#include "tests/engine/math/Near.h"

#include <gtest/gtest.h>

using engine::Mesh;
using engine::Near;
using engine::Vector3;

namespace {

// Two triangles of a unit square in the z = 0 plane, clockwise seen from -z, plus one vertex far
// away that no triangle uses.
Mesh Square() {
    Mesh mesh;
    mesh.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {50, 50, 50}};
    mesh.SetSubMeshCount(2);
    EXPECT_TRUE(mesh.SetTriangles({0, 1, 2}, 0));
    EXPECT_TRUE(mesh.SetTriangles({0, 2, 3}, 1));
    return mesh;
}

} // namespace

TEST(Mesh, NormalsFaceTheViewerOfClockwiseTrianglesAcrossSubmeshes) {
    Mesh mesh = Square();
    mesh.RecalculateNormals();
    ASSERT_EQ(mesh.normals.size(), 5u);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Near(mesh.normals[i], {0, 0, -1})) << i;
    EXPECT_TRUE(Near(mesh.normals[4], Vector3::zero()));
}

TEST(Mesh, FanCoversAConvexPolygonFacingWhereItRunsAnticlockwise) {
    const struct {
        std::size_t count;
        std::vector<std::uint32_t> triangles;
    } cases[] = {{0, {}}, {2, {}}, {3, {0, 2, 1}}, {5, {0, 2, 1, 0, 3, 2, 0, 4, 3}}};
    for (const auto& c : cases)
        EXPECT_EQ(Mesh::FanTriangles(c.count), c.triangles) << c.count;

    // Anticlockwise seen from -z, so every vertex faces -z.
    Mesh quad;
    quad.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    quad.SetSubMeshCount(1);
    ASSERT_TRUE(quad.SetTriangles(Mesh::FanTriangles(quad.vertices.size()), 0));
    quad.RecalculateNormals();
    for (const Vector3& normal : quad.normals)
        EXPECT_TRUE(Near(normal, {0, 0, -1}));
}

TEST(Mesh, SharedVertexNormalIsAreaWeighted) {
    // A big face looking down -z and a small one looking along -x meet at vertex 0.
    Mesh mesh;
    mesh.vertices = {{0, 0, 0}, {0, 3, 0}, {3, 0, 0}, {0, 0, 1}, {0, 1, 0}};
    mesh.SetSubMeshCount(1);
    ASSERT_TRUE(mesh.SetTriangles({0, 1, 2, 0, 3, 4}, 0));
    mesh.RecalculateNormals();
    const Vector3 expected = Vector3(-1, 0, -9).normalized();
    EXPECT_TRUE(Near(mesh.normals[0], expected));
    EXPECT_TRUE(Near(mesh.normals[1], {0, 0, -1}));
}

TEST(Mesh, BoundsCoverTheVerticesTheTrianglesUse) {
    Mesh mesh = Square();
    mesh.RecalculateBounds();
    EXPECT_TRUE(Near(mesh.bounds().min(), {0, 0, 0}));
    EXPECT_TRUE(Near(mesh.bounds().max(), {1, 1, 0}));

    Mesh empty;
    empty.vertices = {{5, 5, 5}};
    empty.RecalculateBounds();
    EXPECT_TRUE(Near(empty.bounds().center, Vector3::zero()));
    EXPECT_TRUE(Near(empty.bounds().size(), Vector3::zero()));
}

TEST(Mesh, BadTrianglesAreRefusedAndLeaveTheSubmeshAsItWas) {
    Mesh mesh = Square();
    EXPECT_FALSE(mesh.SetTriangles({0, 1, 5}, 0)); // index past the vertices
    EXPECT_FALSE(mesh.SetTriangles({0, 1}, 0));    // not whole triangles
    EXPECT_FALSE(mesh.SetTriangles({0, 1, 2}, 2)); // no such submesh
    EXPECT_FALSE(mesh.SetTriangles({0, 1, 2}, -1));
    EXPECT_EQ(mesh.GetTriangles(0), (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_TRUE(mesh.GetTriangles(7).empty());
    mesh.SetSubMeshCount(-1);
    EXPECT_EQ(mesh.subMeshCount(), 2);
}

TEST(Mesh, IndicesBeyondSixteenBitsAreKept) {
    Mesh mesh;
    mesh.vertices.assign(70000, Vector3::zero());
    mesh.vertices[69999] = {2, 0, 0};
    mesh.SetSubMeshCount(1);
    ASSERT_TRUE(mesh.SetTriangles({0, 69998, 69999}, 0));
    mesh.RecalculateBounds();
    EXPECT_TRUE(Near(mesh.bounds().max(), {2, 0, 0}));
}

TEST(Mesh, TrianglesPastVerticesReplacedSinceAreSkipped) {
    // Submesh 1 uses vertex 3, which is gone once the vertices are replaced by fewer.
    Mesh mesh = Square();
    mesh.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    mesh.RecalculateNormals();
    mesh.RecalculateBounds();
    ASSERT_EQ(mesh.normals.size(), 3u);
    for (const Vector3& normal : mesh.normals)
        EXPECT_TRUE(Near(normal, {0, 0, -1}));
    EXPECT_TRUE(Near(mesh.bounds().max(), {1, 1, 0}));

    // Replaced by more, every triangle counts again.
    mesh.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {3, 0, 0}, {9, 9, 9}, {9, 9, 9}};
    mesh.RecalculateBounds();
    EXPECT_TRUE(Near(mesh.bounds().max(), {3, 1, 0}));
}
