/*
 * Checks two solvers that find a floor or ceiling normal from points in a picture, a builder of
 * flat room meshes, and set-up steps for cameras, viewports and a shadow mesh. For the solver
 * tests with a known corner, the fixture's pitched camera projects the corner to screen points,
 * which go in directly or as mouse clicks, and the result is compared with the true edges. The
 * special cases feed plane normals in by hand instead. Mouse and key state is shared by the whole
 * program, so the fixture resets it at the end.
 */
#include "devtests/NewBehaviourScript1.h"
#include "devtests/NewBehaviourScript2.h"
#include "devtests/fffff.h"
#include "devtests/newnewnew.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/MeshCollider.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "session/SceneDataController.h"
#include "tests/support/Harness.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <string>

namespace app {
namespace {

using engine::Vector2;
using engine::Vector3;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The main camera at the origin, pitched down, as the photo of a room is taken.
class PlaneFromPointsTest : public testing::Test {
  protected:
    PlaneFromPointsTest() {
        engine::SceneObject* cameraObject = engine::SceneObject::Create("Main Camera");
        // The tests never hand this camera to the code they check, so the tag is what marks it as
        // the main one.
        cameraObject->tag = "MainCamera";
        cameraObject->transform()->SetEulerAngles({15, 0, 0});
        camera = cameraObject->AddComponent<engine::Camera>();
    }
    ~PlaneFromPointsTest() override { engine::Input::Reset(); }

    // Drops the depth, so the solver gets no more than a picture would give.
    Vector2 Screen(Vector3 world) const {
        const Vector3 p = camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }

    // A room corner with its vertical edge along `up` (towards the point clicked second) and its
    // horizontal edges at right angles across it, turned about up by yaw.
    struct Corner {
        Vector2 centre, vertical, one, two;
    };
    // Points half a unit along each edge. The edges must be unit vectors for that, though the
    // solver sees only the four projected points and not the lengths.
    Corner View(Vector3 corner, Vector3 up, Vector3 one, Vector3 two) const {
        return {Screen(corner), Screen(corner + up * 0.5f), Screen(corner + one * 0.5f),
                Screen(corner + two * 0.5f)};
    }

    // Down for one frame and up for the next, so two presses in a row count as two clicks and not
    // as one long one.
    void Press(int button, Vector2 at) {
        engine::Input::MoveMouse(at);
        engine::Input::SetMouseButton(button, true);
        harness.Frame();
        engine::Input::SetMouseButton(button, false);
        harness.Frame();
    }
    void Key(engine::KeyCode key) {
        engine::Input::SetKey(key, true);
        harness.Frame();
        engine::Input::SetKey(key, false);
        harness.Frame();
    }

    test::Harness harness;
    engine::Camera* camera = nullptr;
};

TEST_F(PlaneFromPointsTest, SyntheticCornerViewsGiveBackTheFloorAndCeilingNormals) {
    auto* solver = engine::SceneObject::Create("solver")->AddComponent<newnewnew>();
    // Both lie flat, with y 0, have length 1 and meet at a right angle: -0.8660254 * 0.5 + 0.5 *
    // 0.8660254 = 0.
    const Vector3 one = Vector3(-0.8660254f, 0, -0.5f), two = Vector3(0.5f, 0, -0.8660254f);
    const struct {
        const char* what;
        // At a ceiling corner the vertical edge runs down into the room, so both up and the
        // expected normal point down.
        Vector3 corner, up, normal;
    } cases[] = {
        {"floor", {0.6f, -1.5f, 5}, {0, 1, 0}, {0, 1, 0}},
        {"ceiling", {-0.4f, 1.4f, 5}, {0, -1, 0}, {0, -1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Corner view = View(c.corner, c.up, one, two);
        const auto v = solver->GetPointers(view.centre, view.vertical, view.one, view.two, 10);
        // v[0] is the corner, and v[1] lies 2 units from it along the normal, so half the
        // difference is the unit normal.
        ExpectNear((v[1] - v[0]) * 0.5f, c.normal, 1e-3f);
        // The edges as they lie in the solved plane: the true edges, up to their direction.
        const Vector3 e1 = (v[2] - v[0]) * 0.5f, e2 = (v[3] - v[0]) * 0.5f;
        // For unit vectors a dot product of 1 or -1 means parallel. Either sign passes, because
        // the solver may return an edge pointing the opposite way.
        EXPECT_NEAR(std::abs(Vector3::Dot(e1, one)), 1, 1e-3f);
        EXPECT_NEAR(std::abs(Vector3::Dot(e2, two)), 1, 1e-3f);
        // The last argument of GetPointers is the depth at which the corner is placed in the
        // world, here 10.
        ExpectNear(v[0], camera->ScreenToWorldPoint({view.centre.x, view.centre.y, 10}));
    }
}

TEST_F(PlaneFromPointsTest, TheSolversSpecialCasesGiveTheirExactVectors) {
    auto* solver = engine::SceneObject::Create("solver")->AddComponent<newnewnew>();
    // The screen is 1080 wide, so its middle is at x = 540, and left and right lie on either side
    // of it. Above, level and below place the second point against the corner's height of 500.
    const Vector2 left{100, 500}, right{900, 500}, above{100, 700}, level{100, 500}, below{100, 300};
    const struct {
        const char* what;
        // Normals of the planes through the camera and each edge, with n1 for the vertical one.
        // The wanted normal n is at right angles to n1, and the edges n x n2 and n x n3 are at
        // right angles to each other.
        Vector3 n1, n2, n3;
        // These two points settle the sign: a second point above the corner means a floor, one
        // below it a ceiling with the vector reversed.
        Vector2 centre, vertical;
        // In the degenerate rows this is a level vector at right angles to n1, as (1, 0, 2) and
        // (2, 0, -1) give 2 - 2 = 0. In the rows just below 0, n = (-0.5, 1, t) must satisfy 0.015
        // t*t + 0.01 t + 0.015 = 0, whose discriminant is 0.0001 - 0.0009 = -0.0008. Taken as 0,
        // it leaves t = -0.01 / 0.03 = -1/3. An empty entry is the zero vector, the answer when
        // there is no solution.
        Vector3 expected;
        // The row far below 0 leads to 1 + t*t = 0 with discriminant -4, which is too far off to
        // be taken as 0.
        const char* logged; // a part of a line, or nothing
    } cases[] = {
        {"degenerate, no x, corner left", {0, 0, 2}, {}, {}, left, above, {2, 0, 0}, nullptr},
        {"degenerate, no x, corner right", {0, 0, -2}, {}, {}, right, above, {-2, 0, 0}, nullptr},
        {"degenerate, no z", {-3, 0, 0}, {}, {}, left, above, {0, 0, -3}, nullptr},
        {"degenerate, same signs", {1, 0, 2}, {}, {}, left, above, {2, 0, -1}, nullptr},
        {"degenerate, opposite signs", {1, 0, -2}, {}, {}, left, above, {-2, 0, -1}, nullptr},
        {"vertical point level with the corner", {1, 0, 0}, {0, 0, 1}, {1, 0, 0}, left, level, {}, nullptr},
        {"no x outside the degenerate case", {0, 1, 1}, {0, 1, 0}, {0, 1, 0}, left, above, {}, "no normal"},
        {"no square term", {1, 0, 0}, {0, 0, 1}, {1, 0, 0}, left, above, {}, "no normal"},
        {"discriminant far below 0", {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, left, above, {}, "太小-4"},
        {"discriminant just below 0, floor",
         {1, 0.5f, 0},
         {0.1f, 0, 0},
         {0.15f, 0, 0.2f},
         left,
         above,
         {-0.5f, 1, -1.0f / 3},
         "还小-0.0008"},
        {"discriminant just below 0, ceiling",
         {1, 0.5f, 0},
         {0.1f, 0, 0},
         {0.15f, 0, 0.2f},
         left,
         below,
         {0.5f, -1, 1.0f / 3},
         "wuding"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::LogCapture log;
        ExpectNear(solver->FindGroundNormal(c.n1, c.n2, c.n3, c.centre, c.vertical, 10), c.expected);
        // A row without a text makes no claim about the log; it does not require silence.
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged));
        }
    }
}

TEST_F(PlaneFromPointsTest, TheEarlierSolverFindsOnlyAnUprightNormalThatFitsExactly) {
    auto* solver = engine::SceneObject::Create("solver")->AddComponent<NewBehaviourScript1>();
    const struct {
        const char* what;
        // This solver tries n = (0, 1, z). The first two rows share n2 and n3, which give 1 - z*z
        // = 0, so z is 1 or -1. Then n1 decides: (0, -1, 1) is at right angles to (0, 1, 1), and
        // (0, 1, 1) to (0, 1, -1). If neither root fits, the result is the zero vector.
        Vector3 n1, n2, n3, expected;
        const char* logged;
    } cases[] = {
        {"first root fits", {0, -1, 1}, {1, 2, 0}, {1, -1, 0}, {0, 1, 1}, "-1  1"},
        {"second root fits", {0, 1, 1}, {1, 2, 0}, {1, -1, 0}, {0, 1, -1}, nullptr},
        {"general case", {0.3f, 0.8f, 0.5f}, {1, 0, 0}, {1, 0, 0.5f}, {}, nullptr},
        {"discriminant below 0", {0, 1, 0}, {1, 1, 0}, {1, 1, 0}, {}, "fi太小"},
        {"upright quadratic without square term", {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {}, "no normal"},
        {"vertical edge's plane without y", {1, 0, 1}, {1, 0, 0}, {1, 0, 0}, {}, "no normal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::LogCapture log;
        // No corner or second point is passed here, so this solver cannot tell a floor from a
        // ceiling and the expected y is never negative.
        ExpectNear(solver->FindGroundNormal(c.n1, c.n2, c.n3), c.expected);
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged));
        }
    }
}

TEST_F(PlaneFromPointsTest, ClicksAddAndRemovePointsAndKeyLSolvesWithTheFirstFour) {
    engine::SceneObject* marker = engine::SceneObject::Create("marker");
    auto* solver = engine::SceneObject::Create("solver")->AddComponent<newnewnew>();
    solver->go = marker;
    harness.Frame();
    // The copies beside the template.
    auto markers = [] {
        // Starts at -1 to leave out the template, which has the same name as its copies and is a
        // root object too.
        int n = -1;
        for (const engine::SceneObject* root : engine::Runtime::Current().activeScene().GetRootGameObjects())
            n += root->name == "marker";
        return n;
    };

    Press(1, {10, 10}); // nothing to remove
    EXPECT_TRUE(solver->vector2s.empty());
    const Corner view = View({0.6f, -1.5f, 5}, {0, 1, 0}, {-0.8660254f, 0, -0.5f}, {0.5f, 0, -0.8660254f});
    for (Vector2 p : {view.centre, view.vertical, view.one})
        Press(0, p);
    Key(engine::KeyCode::L); // three points: nothing
    EXPECT_EQ(markers(), 0);
    Press(0, {5, 5});
    // The click is at (0, 0), away from the stray point at (5, 5), and still removes it: the last
    // point goes, wherever the mouse is. Were another one removed, the solve below would give a
    // wrong normal.
    Press(1, {0, 0});
    ASSERT_EQ(solver->vector2s.size(), 3u);
    Press(0, view.two);
    Press(0, {7, 7}); // after the fourth: kept, not used
    Key(engine::KeyCode::L);
    EXPECT_EQ(solver->vector2s.size(), 5u);
    // One copy for each of the four solved points, although five points are held.
    EXPECT_EQ(markers(), 4);
    // The upright normal also shows that the four points were used in the order they were clicked.
    ExpectNear((solver->v[1] - solver->v[0]) * 0.5f, {0, 1, 0}, 1e-3f);
}

TEST_F(PlaneFromPointsTest, FlatMeshesOfTheDefaultCornersLieInOnePlane) {
    auto* builder = engine::SceneObject::Create("fffff")->AddComponent<fffff>();
    engine::Ref<engine::SceneObject>* objects[] = {&builder->g1, &builder->g2, &builder->g3,
                                                   &builder->g4, &builder->g5, &builder->g6};
    // Each slot needs its filter and collider before the first frame, when the builder fills them.
    for (auto* slot : objects) {
        engine::SceneObject* object = engine::SceneObject::Create("quad");
        object->AddComponent<engine::MeshFilter>();
        object->AddComponent<engine::MeshCollider>();
        *slot = object;
    }
    // g6 comes with its own mesh, which the builder changes in place. The pointer kept here sees
    // the new uv2, and the loop over the built meshes leaves g6 out.
    auto g6Mesh = std::make_shared<engine::Mesh>();
    builder->g6->GetComponent<engine::MeshFilter>()->sharedMesh = g6Mesh;
    harness.Frame();

    EXPECT_EQ(g6Mesh->uv2, (std::vector<Vector2>{{0, 0}, {5, 0}, {5, 5}, {0, 5}}));
    for (auto* slot : {&builder->g1, &builder->g2, &builder->g3, &builder->g4, &builder->g5}) {
        const auto& mesh = (*slot)->GetComponent<engine::MeshFilter>()->sharedMesh;
        ASSERT_NE(mesh, nullptr);
        // Collider and filter share one mesh, so what is hit is the same as what is drawn.
        EXPECT_EQ((*slot)->GetComponent<engine::MeshCollider>()->sharedMesh, mesh);
        for (const Vector3& p : mesh->vertices)
            EXPECT_EQ(p.z, 0);
        // Two triangles that share the diagonal from corner 0 to corner 2. The order of the
        // indices decides which side faces the viewer.
        EXPECT_EQ(mesh->GetTriangles(0), (std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2}));
        EXPECT_EQ(mesh->uv, (std::vector<Vector2>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    }
    // The first wall runs up 4 from (0, 0, 0), then 1 across: its second coordinates count length.
    EXPECT_EQ(builder->g2->GetComponent<engine::MeshFilter>()->sharedMesh->uv2,
              (std::vector<Vector2>{{0, 0}, {4, 0}, {4, 1}, {0, 1}}));
    ExpectNear(builder->vv3, {1, 5, 0});
}

TEST_F(PlaneFromPointsTest, EditorSetUpOperationsPoseTheCameraFitTheViewportsAndBuildAShadowMesh) {
    auto* setUp = engine::SceneObject::Create("setup")->AddComponent<NewBehaviourScript2>();
    engine::SceneObject* canvas = engine::SceneObject::Create("Canvas");
    auto* canvasComponent = canvas->AddComponent<engine::Canvas>();
    engine::SceneObject* image = engine::SceneObject::Create("image");
    image->transform()->SetParent(canvas->transform(), false);
    setUp->image = image->AddComponent<engine::Image>();
    setUp->UICamera = engine::SceneObject::Create("UICamera")->AddComponent<engine::Camera>();

    // The shared controller must hold the data before ConfigCamera reads it. The first value ends
    // up as the field of view and the last as the far plane.
    SceneDataController::Instance()->cameraData = {
        45, {1, 2, 3}, engine::Quaternion::Euler({10, 20, 0}), 0.2f, 40};
    setUp->ConfigCamera();
    EXPECT_EQ(camera->fieldOfView, 45);
    EXPECT_EQ(camera->farClipPlane, 40);
    ExpectNear(camera->transform()->position(), {1, 2, 3});
    // Less than the far distance of 40, so the canvas stays in view of the camera.
    EXPECT_FLOAT_EQ(canvasComponent->planeDistance, 36);

    const auto picture = [](float w, float h) { return engine::Sprite{nullptr, engine::Rect(0, 0, w, h)}; };
    // The screen is 1080 x 1920, aspect 0.5625.
    setUp->ConfigScreen(picture(2000, 1000));
    EXPECT_FLOAT_EQ(camera->rect.y, (1 - 0.28125f) / 2);
    EXPECT_FLOAT_EQ(camera->rect.height, 0.28125f);
    EXPECT_FLOAT_EQ(setUp->UICamera->rect.width, 1);
    // Aspect 0.5 is narrower than the screen, so the height stays full and the width becomes 0.5 /
    // 0.5625, about 0.889, centred with equal bars at the sides.
    setUp->ConfigScreen(picture(500, 1000));
    EXPECT_FLOAT_EQ(setUp->UICamera->rect.x, (1 - 0.5f / 0.5625f) / 2);
    EXPECT_FLOAT_EQ(setUp->UICamera->rect.height, 1);

    engine::SceneObject* surface = engine::SceneObject::Create("surface");
    // The surface starts without a filter, collider or renderer, so CreatMesh has to supply them.
    setUp->CreatMesh(surface, {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}, {0.5f, 0, -0.5f}});
    const auto& mesh = surface->GetComponent<engine::MeshFilter>()->sharedMesh;
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(surface->GetComponent<engine::MeshCollider>()->sharedMesh, mesh);
    // Five outline points make 5 - 2 = 3 triangles, which is 9 indices.
    EXPECT_EQ(mesh->GetTriangles(0).size(), 9u);
    ASSERT_NE(surface->GetComponent<engine::MeshRenderer>()->sharedMaterial(), nullptr);
    EXPECT_EQ(surface->GetComponent<engine::MeshRenderer>()->sharedMaterial()->shader(), "Matte Shadow");
}

} // namespace
} // namespace app
