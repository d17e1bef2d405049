/*
 * Follows OBJ text from the parser to scene objects with meshes, by each route that the loader
 * offers. The OBJBuild tests call Parse and then BuildMeshes directly and check how vertices and
 * submeshes are numbered. The Loader tests go through the component: LoadOBJUtil reports once
 * through a callback, LoadOBJ builds at once and throws on failure, IELoadOBJ spreads the work
 * over frames, and CreateTask starts from a URL. The routes differ most in how they fail, so each
 * has its own check for that. The fixture gathers reports and logged warnings for these checks.
 */
#include "models/OBJLoader.h"

#include "engine/core/Debug.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "tests/engine/math/Near.h"
#include "tests/support/Harness.h"
#include "tests/support/SceneQuery.h"

#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace engine;
using app::OBJLoader;

namespace {

// Two objects and two materials; "b" meets "m2" before "m1" and starts on vertices "a" used.
const char* kTwoObjects = "v 0 0 0\nv 0 10 0\nv 10 0 0\nv 10 10 0\nv 0 0 20\n"
                          "vn 1 0 0\n"
                          "f 1 2 3\n" // before any material and object: never built
                          "o a\nusemtl m1\nf 1//1 2//1 3//1\n"
                          "o b\nusemtl m2\nf 4 3 2\nusemtl m1\nf 5 4 3\nusemtl m2\nf 2 4 5\n"
                          "o empty\nusemtl m3\n";

// Assumes that the child has a MeshFilter with a mesh, as the children made by BuildMeshes do
// here, even one without triangles. Otherwise the test would crash rather than fail.
Mesh& MeshOf(Transform* child) {
    return *child->GetComponent<MeshFilter>()->sharedMesh;
}

// Replaces the log sink for the length of a test, so that the number of warnings can be checked as
// well as the reports.
struct Loader : testing::Test {
    Loader() {
        previousSink = Debug::SetSink([this](LogLevel level, std::string_view message) {
            // Each message at a level other than Info is kept, so an error counts as well.
            if (level != LogLevel::Info) warnings.emplace_back(message);
        });
    }
    // Runs before the members are destroyed. The sink writes to warnings, which goes before
    // harness does, so it must be taken out first.
    ~Loader() override { Debug::SetSink(previousSink); }

    // Starts a load and waits for its one report, with a few frames more to show a second one.
    void Load(const std::string& text) {
        loader = SceneObject::Create("root")->AddComponent<OBJLoader>();
        loader->LoadOBJUtil(text, [this](SceneObject* object) { reports.push_back(object); });
        // An ASSERT in a helper leaves the helper and not the test, so the tests check the number
        // of reports again themselves.
        ASSERT_TRUE(harness.RunUntilReal([&] { return !reports.empty(); }, 5, 5));
    }

    // Declared first, so it is created before the other members and destroyed after them.
    test::Harness harness;
    Debug::Sink previousSink;
    std::vector<std::string> warnings;
    // A Ref tests false once its component has been destroyed, which is how the tests see that a
    // failed loader is gone.
    Ref<OBJLoader> loader;
    // A null entry stands for a load that failed.
    std::vector<SceneObject*> reports;
};

} // namespace

TEST(OBJBuild, ObjectsGetTheirOwnVerticesAndOneSubmeshPerMaterialInMaterialOrder) {
    test::Harness harness;
    std::string error;
    const auto data = OBJLoader::Parse(kTwoObjects, error);
    ASSERT_TRUE(data) << error;
    SceneObject* root = SceneObject::Create("root");
    ASSERT_TRUE(OBJLoader::BuildMeshes(*data, *root->transform()));

    // "a", "b" and "empty". The face above the first "o" line belongs to "default", which gets no
    // child because the text names other objects.
    ASSERT_EQ(root->transform()->childCount(), 3);
    Transform* a = root->transform()->GetChild(0);
    Transform* b = root->transform()->GetChild(1);
    EXPECT_EQ(a->gameObject()->name, "a");
    EXPECT_EQ(b->gameObject()->name, "b");
    // The vertices keep the units of the file, and the child's scale turns them into scene units
    // with z mirrored: z 20 ends up at -0.02 below an unscaled parent.
    EXPECT_TRUE(Near(b->localScale, {0.001f, 0.001f, -0.001f}));
    EXPECT_TRUE(Near(b->localPosition, Vector3::zero()));
    EXPECT_EQ(MeshOf(b).name, "b");
    // The child gets a renderer without materials, although its mesh has two submeshes.
    EXPECT_EQ(b->GetComponent<MeshRenderer>()->sharedMaterials().size(), 0u);

    // "a": one submesh over the three vertices it uses; file normals are recomputed.
    ASSERT_EQ(MeshOf(a).subMeshCount(), 1);
    EXPECT_EQ(MeshOf(a).GetTriangles(0), (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(MeshOf(a).vertices.size(), 3u);
    // The file gives the normal 1 0 0, but the triangle's edges (0,10,0) and (10,0,0) have the
    // cross product (0,0,-100), hence -z.
    EXPECT_TRUE(Near(MeshOf(a).normals[0], {0, 0, -1}));

    // "b": m1 before m2, as the materials were first named; vertices numbered as the submeshes meet them.
    Mesh& mb = MeshOf(b);
    // Two, although three materials are listed: m3 has no triangle in "b" and gets no empty
    // submesh.
    ASSERT_EQ(mb.subMeshCount(), 2);
    EXPECT_EQ(mb.GetTriangles(0), (std::vector<std::uint32_t>{0, 1, 2}));          // f 5 4 3
    // The first submesh numbered file vertices 5, 4 and 3 as 0, 1 and 2. In "f 4 3 2" just vertex
    // 2 is new and becomes 3; "f 2 4 5" then gives 3, 1, 0. Submeshes of one object share their
    // vertices.
    EXPECT_EQ(mb.GetTriangles(1), (std::vector<std::uint32_t>{1, 2, 3, 3, 1, 0})); // f 4 3 2, f 2 4 5
    // File vertex 1 is used by "a" but not by "b", so four of the five are copied.
    ASSERT_EQ(mb.vertices.size(), 4u);
    EXPECT_TRUE(Near(mb.vertices[0], {0, 0, 20}));
    EXPECT_TRUE(Near(mb.vertices[1], {10, 10, 0}));
    EXPECT_TRUE(Near(mb.vertices[2], {10, 0, 0}));
    EXPECT_TRUE(Near(mb.vertices[3], {0, 10, 0}));
    EXPECT_TRUE(Near(mb.bounds().min(), {0, 0, 0}));
    EXPECT_TRUE(Near(mb.bounds().max(), {10, 10, 20}));

    // An object whose triangles have no listed material gets an empty mesh.
    EXPECT_EQ(MeshOf(root->transform()->GetChild(2)).subMeshCount(), 0);
}

// The unique corners used by "a" are 0, 1, 2 and 4, with 3 belonging to "b". The gap means that
// the vertices of an object can't be taken as one range of the parsed list.
TEST(OBJBuild, AnObjectInTwoPartsOfTheFileNumbersItsVerticesAsItsTrianglesMeetThem) {
    test::Harness harness;
    std::string error;
    // "b" takes corner 4 between the parts of "a", whose second part then adds corner 4//1.
    const auto data = OBJLoader::Parse("v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nvn 0 0 1\nusemtl m\n"
                                       "o a\nf 1 2 3\no b\nf 2 4 3\no a\nf 3 2 4//1\n",
                                       error);
    ASSERT_TRUE(data) << error;
    SceneObject* root = SceneObject::Create("root");
    ASSERT_TRUE(OBJLoader::BuildMeshes(*data, *root->transform()));
    ASSERT_EQ(root->transform()->childCount(), 2);
    const Mesh& a = MeshOf(root->transform()->GetChild(0));
    const Mesh& b = MeshOf(root->transform()->GetChild(1));
    // The second part, "f 3 2 4//1", finds 3 and 2 already numbered 2 and 1, and its last corner
    // becomes 3.
    EXPECT_EQ(a.GetTriangles(0), (std::vector<std::uint32_t>{0, 1, 2, 2, 1, 3}));
    ASSERT_EQ(a.vertices.size(), 4u);
    EXPECT_TRUE(Near(a.vertices[3], {1, 1, 0}));
    EXPECT_EQ(b.GetTriangles(0), (std::vector<std::uint32_t>{0, 1, 2}));
    ASSERT_EQ(b.vertices.size(), 3u);
    EXPECT_TRUE(Near(b.vertices[0], {1, 0, 0}));
    EXPECT_TRUE(Near(b.vertices[1], {1, 1, 0}));
    EXPECT_TRUE(Near(b.vertices[2], {0, 1, 0}));
}

// The counterpart to the first test, where a face without an object was left out because the text
// named others.
TEST(OBJBuild, TheDefaultObjectIsBuiltOnlyWhenNoObjectIsNamed) {
    test::Harness harness;
    std::string error;
    const auto data = OBJLoader::Parse("v 0 0 0\nv 0 1 0\nv 1 0 0\nusemtl m\nf 1 2 3\n", error);
    ASSERT_TRUE(data);
    SceneObject* root = SceneObject::Create("root");
    ASSERT_TRUE(OBJLoader::BuildMeshes(*data, *root->transform()));
    ASSERT_EQ(root->transform()->childCount(), 1);
    EXPECT_EQ(root->transform()->GetChild(0)->gameObject()->name, "default");
}

TEST_F(Loader, AGoodTextIsReportedOnceWithTheLoadersObject) {
    Load(kTwoObjects);
    ASSERT_EQ(reports.size(), 1u);
    // A loader that succeeds stays on its object, unlike one that fails.
    ASSERT_TRUE(loader);
    EXPECT_EQ(reports[0], loader->gameObject());
    EXPECT_FALSE(loader->badmodel);
    EXPECT_EQ(reports[0]->transform()->childCount(), 3);
}

// LoadOBJUtil doesn't throw on bad text: the caller gets one null report, the log gets one
// message, and the component disappears.
TEST_F(Loader, BadTextsAreReportedOnceAsNothingAndTheLoaderGoes) {
    const char* texts[] = {
        "v 0 0 0\nf 1 2 3\n",                   // the parse fails
        "v 0 0 0\nv 0 1 0\nv 1 0 0\nf 1 2 3\n", // no material: nothing to build
        "",
    };
    for (const char* text : texts) {
        // Load waits until reports is no longer empty, so an entry from the previous text would
        // end the wait before the new load has finished.
        reports.clear();
        warnings.clear();
        Load(text);
        ASSERT_EQ(reports.size(), 1u) << text;
        EXPECT_EQ(reports[0], nullptr) << text;
        EXPECT_FALSE(loader) << text;
        EXPECT_EQ(warnings.size(), 1u) << text;
        // The scene is shared by all three texts, so a mesh left behind by one would also show in
        // the checks of the next.
        EXPECT_EQ(test::FindAllInScene<MeshFilter>().size(), 0u) << text;
    }
}

TEST_F(Loader, ALoaderDestroyedWhileParsingBuildsNothing) {
    // The text is valid and names a material, so it would build if the loader lived. Its 400000
    // faces keep the parse busy while the object is being destroyed.
    std::string big = "v 0 0 0\nv 0 1 0\nv 1 0 0\nusemtl m\n";
    for (int i = 0; i < 400000; ++i)
        big += "f 1 2 3\n";
    loader = SceneObject::Create("root")->AddComponent<OBJLoader>();
    loader->LoadOBJUtil(big, [this](SceneObject* object) { reports.push_back(object); });
    Destroy(loader->gameObject());
    harness.Frame();
    ASSERT_TRUE(harness.RunUntilReal([&] { return !reports.empty(); }, 5, 5));
    ASSERT_EQ(reports.size(), 1u);
    // The callback is still called, with null, so a caller waiting for an answer doesn't wait
    // forever.
    EXPECT_EQ(reports[0], nullptr);
    EXPECT_EQ(test::FindAllInScene<MeshFilter>().size(), 0u);
}

TEST_F(Loader, LoadOBJBuildsAtOnceAndRaisesFailures) {
    auto* good = SceneObject::Create("good")->AddComponent<OBJLoader>();
    good->LoadOBJ(kTwoObjects);
    // No frame has run since the call, so the children must have been built inside it.
    EXPECT_EQ(good->transform()->childCount(), 3);
    // The first text fails in the parser. The second one parses, but its face has no material, so
    // there is nothing to build; both must throw.
    for (const char* bad : {"v 0 0 0\nf 1 2 3\n", "v 0 0 0\nf 1 1 1\n"}) {
        auto* loader = SceneObject::Create("bad")->AddComponent<OBJLoader>();
        EXPECT_THROW(loader->LoadOBJ(bad), std::runtime_error) << bad;
        // The loader can still be used after the exception and has left no half-built children.
        EXPECT_EQ(loader->transform()->childCount(), 0) << bad;
    }
}

TEST_F(Loader, IELoadOBJBuildsOverFramesReportingEachObject) {
    std::string text = kTwoObjects;
    // Comment lines add no geometry. They make the text longer, so that the work isn't finished
    // within the first frame, as checked below.
    for (int i = 0; i < 300; ++i)
        text += "# filler\n";
    loader = SceneObject::Create("root")->AddComponent<OBJLoader>();
    loader->StartRoutine(loader->IELoadOBJ(text, [this](SceneObject* object) { reports.push_back(object); }));
    harness.Frame();
    EXPECT_EQ(loader->transform()->childCount(), 0);
    ASSERT_TRUE(harness.RunUntil([&] { return reports.size() >= 3; }, 2));
    // Runs on after the third report, so that a fourth would be seen.
    harness.Advance(0.2);
    // One report for each object built, but each carries the loader's own object and not the new
    // child.
    EXPECT_EQ(reports, std::vector<SceneObject*>(3, loader->gameObject()));
    EXPECT_EQ(loader->transform()->childCount(), 3);

    reports.clear();
    auto* bad = SceneObject::Create("bad")->AddComponent<OBJLoader>();
    bad->StartRoutine(
        bad->IELoadOBJ("v 0 0 0\nf 1 2 3\n", [this](SceneObject* object) { reports.push_back(object); }));
    harness.Advance(0.2);
    // Here a failed parse gives no report at all, just the warning, where LoadOBJUtil would have
    // reported null.
    EXPECT_TRUE(reports.empty());
    // The list was not cleared in between, so this also shows that the good load logged no
    // warning.
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(bad->transform()->childCount(), 0);
}

TEST_F(Loader, DownloadedModelsAreBuiltOrReportedAsFail) {
    const auto file = harness.dataFolder() / "model.obj";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // load starts.
    std::ofstream(file) << kTwoObjects;
    struct Case {
        std::string url, report;
        bool done;
        int children;
    };
    const Case cases[] = {
        {"file://" + file.string(), "file://" + file.string(), true, 3},
        {"file://" + (harness.dataFolder() / "missing.obj").string(), "Fail", false, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        OBJLoader* task =
            OBJLoader::CreateTask(c.url, [&](const std::string& report) { got.push_back(report); });
        EXPECT_EQ(task->gameObject()->name, c.url);
        EXPECT_EQ(task->objfilename, c.url);
        // The callback refers to got, which lives for one round of the loop, so the round must not
        // go on before the report has come.
        ASSERT_TRUE(harness.RunUntilReal([&] { return !got.empty(); }, 5, 3)) << c.url;
        EXPECT_EQ(got, std::vector<std::string>{c.report});
        EXPECT_EQ(task->IsDone, c.done);
        // Reaches 1 for the missing file too, so it says that the transfer has ended, not that it
        // worked. IsDone tells the two apart.
        EXPECT_EQ(task->percent_download, 1.0f);
        EXPECT_EQ(task->transform()->childCount(), c.children);
    }
}
