/*
 * Checks the OBJ text that SaveMesh::MeshToString writes for a mesh, first against exact strings
 * and then by reading it back with OBJLoader. Filter builds a scene object from a MeshCase, and
 * the scale under test is passed in separately. Along the way the writer applies the scale to
 * positions, counts from one, turns the faces and works the texture tiling into the coordinates
 * outside the logo submesh. The last tests cover the collider that the component adds on starting
 * and a filter without a mesh.
 */
#include "models/SaveMesh.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "models/OBJLoader.h"
#include "tests/support/Harness.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace engine;
using app::SaveMesh;

namespace {

// A unit quad in the xy plane with texture coordinates a quarter of the way across.
const std::vector<Vector3> kQuad = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
const std::vector<Vector2> kQuadUv = {{0, 0}, {0.25f, 0}, {0.25f, 0.75f}, {0, 0.75f}};

// Everything that goes into one exported text. Tiling and offset belong to the material and scale
// is an argument of the writer, so neither changes the mesh itself.
struct MeshCase {
    const char* name;
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<std::vector<std::uint32_t>> submeshes;
    Vector2 tiling, offset;
    Vector3 scale;
    const char* expected;
};

struct SaveMeshTest : testing::Test {
    test::Harness harness;

    // An object named "Quad" with the mesh and a renderer whose "_MainTex" is tiled and offset.
    static MeshFilter& Filter(const MeshCase& c) {
        // The object's name matters: it appears in the text as the "g" line and comes back as the
        // name of the loaded child.
        SceneObject* object = SceneObject::Create("Quad");
        auto mesh = std::make_shared<Mesh>();
        mesh->vertices = c.vertices;
        mesh->uv = c.uv;
        // The count comes first, because SetTriangles below addresses a submesh by its index.
        mesh->SetSubMeshCount(static_cast<int>(c.submeshes.size()));
        for (std::size_t s = 0; s < c.submeshes.size(); ++s)
            EXPECT_TRUE(mesh->SetTriangles(c.submeshes[s], static_cast<int>(s)));
        auto material = std::make_shared<Material>("Standard");
        material->SetTextureScale("_MainTex", c.tiling);
        material->SetTextureOffset("_MainTex", c.offset);
        object->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
        auto* filter = object->AddComponent<MeshFilter>();
        filter->sharedMesh = std::move(mesh);
        return *filter;
    }
};

TEST_F(SaveMeshTest, WritesPositionsTextureCoordinatesAndReversedFaces) {
    // Texture coordinates outside the second submesh become uv * tiling + offset. In "logo
    // untiled", vertex 1 has (0.25, 0), which gives 0.25 * 2 + 0.5 = 1 and 0 * 2 + 0.25 = 0.25.
    // The other three vertices belong to the logo and keep their values, even where the first
    // submesh uses them too. Triangle 0,1,2 is written as 1, 3, 2: counted from one, with the last
    // two corners swapped. In the mirrored case a zero z times -0.001 is -0 in floating point, but
    // must be written as 0.
    const MeshCase cases[] = {
        {"one submesh, tiled",
         kQuad,
         kQuadUv,
         {{0, 1, 2, 0, 2, 3}},
         {2, 2},
         {0, 0},
         {1, 1, 1},
         "mtllib design.mtl\ng Quad\n"
         "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n\n"
         "vt 0 0\nvt 0.5 0\nvt 0.5 1.5\nvt 0 1.5\n\n"
         "usemtl Material_design\nf 1/1 3/3 2/2\nf 1/1 4/4 3/3\n"},
        // Vertex 2 alone is outside the logo; a third submesh gets no material line.
        {"logo untiled",
         kQuad,
         kQuadUv,
         {{0, 1, 2}, {0, 2, 3}, {1, 2, 3}},
         {2, 2},
         {0.5f, 0.25f},
         {1, 1, 1},
         "mtllib design.mtl\ng Quad\n"
         "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n\n"
         "vt 0 0\nvt 1 0.25\nvt 0.25 0.75\nvt 0 0.75\n\n"
         "usemtl Material_design\nf 1/1 3/3 2/2\n\n"
         "usemtl Material_logo\nf 1/1 4/4 3/3\n\n"
         "f 2/2 4/4 3/3\n"},
        {"millimetres to metres, z mirrored",
         {{1200, 800, 350}, {0.01f, 0, 0}, {0, 0, 0}},
         {{0, 0}, {1, 0}, {0, 1}},
         {{0, 1, 2}},
         {1, 1},
         {0, 0},
         {0.001f, 0.001f, -0.001f},
         "mtllib design.mtl\ng Quad\n"
         "v 1.2 0.8 -0.35\nv 1e-05 0 0\nv 0 0 0\n\n"
         "vt 0 0\nvt 1 0\nvt 0 1\n\n"
         "usemtl Material_design\nf 1/1 3/3 2/2\n"},
        {"no texture coordinates",
         kQuad,
         {},
         {{0, 1, 2}},
         {2, 2},
         {0, 0},
         {1, 1, 1},
         "mtllib design.mtl\ng Quad\n"
         "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n\n\n"
         "usemtl Material_design\nf 1/1 3/3 2/2\n"},
    };
    for (const MeshCase& c : cases)
        EXPECT_EQ(SaveMesh::MeshToString(Filter(c), c.scale), c.expected) << c.name;
}

TEST_F(SaveMeshTest, TheParserReadsTheTextBackWithTheFacesTurned) {
    // The name and the expected text stay empty, as this test compares meshes and not strings.
    const MeshCase c{"",
                     {{0, 0, 0}, {1000, 0, 250}, {1000, 500, 250}, {0, 500, 0}},
                     kQuadUv,
                     {{0, 1, 2}, {0, 2, 3}},
                     {2, 2},
                     {0.5f, 0},
                     {0.001f, 0.001f, -0.001f},
                     ""};
    std::string error;
    const auto data = app::OBJLoader::Parse(SaveMesh::MeshToString(Filter(c), c.scale), error);
    ASSERT_TRUE(data) << error;
    // The order matters: BuildMeshes follows this list, so submesh 0 is the design and submesh 1
    // the logo, as they were written.
    EXPECT_EQ(data->materialNames, (std::vector<std::string>{"Material_design", "Material_logo"}));
    SceneObject* root = SceneObject::Create("Root");
    ASSERT_TRUE(app::OBJLoader::BuildMeshes(*data, *root->transform()));
    ASSERT_EQ(root->transform()->childCount(), 1);
    Transform* child = root->transform()->GetChild(0);
    EXPECT_EQ(child->gameObject()->name, "Quad");
    const Mesh& built = *child->GetComponent<MeshFilter>()->sharedMesh;
    ASSERT_EQ(built.subMeshCount(), 2);

    // Vertex 1 is the only one outside the logo, so the only tiled one.
    const std::array<Vector2, 4> uv = {Vector2(0, 0), Vector2(1, 0), kQuadUv[2], kQuadUv[3]};
    // Corners are compared by position and coordinate, not by index, because the loader numbers
    // vertices as it meets them. The first face reads 1/1 3/3 2/2, so original vertex 2 comes back
    // as vertex 1. The expected coordinate of original vertex 1 is 0.25 * 2 + 0.5 = 1.
    for (int s = 0; s < 2; ++s) {
        const auto& written = c.submeshes[static_cast<std::size_t>(s)];
        const auto& read = built.GetTriangles(s);
        // Both lists are indexed below, so a wrong length has to stop the test here.
        ASSERT_EQ(read.size(), written.size()) << s;
        // Corners a, b, c come back as a, c, b.
        const std::array<std::uint32_t, 3> turned = {written[0], written[2], written[1]};
        for (std::size_t k = 0; k < 3; ++k) {
            // The scale is already in the written numbers: (1000, 500, 250) comes back as (1, 0.5,
            // -0.25). The built mesh is read directly, so the scale that the loader puts on the
            // child plays no part.
            const Vector3 expected = Vector3::Scale(c.vertices[turned[k]], c.scale);
            const Vector3 position = built.vertices[read[k]];
            EXPECT_NEAR(position.x, expected.x, 1e-6f) << s << " " << k;
            EXPECT_NEAR(position.y, expected.y, 1e-6f) << s << " " << k;
            EXPECT_NEAR(position.z, expected.z, 1e-6f) << s << " " << k;
            // The coordinates come back with the tiling worked in, so the tiling must not be
            // applied to them a second time.
            EXPECT_NEAR(built.uv[read[k]].x, uv[turned[k]].x, 1e-6f) << s << " " << k;
            EXPECT_NEAR(built.uv[read[k]].y, uv[turned[k]].y, 1e-6f) << s << " " << k;
        }
    }
}

TEST_F(SaveMeshTest, StartingGivesTheObjectItsFixedBox) {
    SceneObject* object = SceneObject::Create("Saver");
    object->AddComponent<SaveMesh>();
    // The collider is looked for after a frame has run, since it is added when the component
    // starts.
    harness.Frame();
    const auto* collider = object->GetComponent<BoxCollider>();
    ASSERT_NE(collider, nullptr);
    // The test gives the object no collider and no mesh, so the size can't depend on either.
    EXPECT_EQ(collider->size, Vector3(0.5f, 2, 0.5f));
    EXPECT_EQ(collider->center, Vector3(0, 0.5f, 0));
}

TEST_F(SaveMeshTest, AFilterWithoutMeshWritesNothing) {
    SceneObject* object = SceneObject::Create("Empty");
    // The result is completely empty, without even the mtllib line, and the object needs no
    // renderer for this.
    EXPECT_EQ(SaveMesh::MeshToString(*object->AddComponent<MeshFilter>(), Vector3::one()), "");
}

} // namespace
