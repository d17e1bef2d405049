/*
 * Exercises the room box through its corners v1 to v4 and vv1 to vv4, its face objects g1 to g5
 * and the numbered events it raises. Walls are moved by MoveWalls or by a simulated touch that a
 * frame picks up, and then corners, meshes, highlight and selection are compared. Later tests
 * bring in what depends on the box: the floor reference in Uploads, the overlay controls that give
 * way while a finger is down, and the photo room scene built whole.
 */
#include "scenes/MeshController.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "scenes/CanvasOverlayEventsController.h"
#include "scenes/ImageDrag.h"
#include "scenes/SceneBuildList.h"
#include "scenes/UIFollow.h"
#include "session/SceneDataController.h"
#include "session/Uploads.h"
#include "shell/ShellTemplates.h"
#include "shell/UIRoot.h"
#include "tests/scenes/RoomBoxFixture.h"
#include "tests/support/Harness.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using app::MeshController;
using app::WallSpace;
using engine::Vector3;

namespace {

class MeshControllerTest : public RoomBoxTest {
  protected:
    // The highlight is the colour of the second material, so a face needs two of them.
    static engine::Color Highlight(const engine::SceneObject& face) {
        return face.GetComponent<engine::MeshRenderer>()->materials()[1]->GetColor("_Color");
    }
    static const engine::Mesh& MeshOf(const engine::SceneObject& face) {
        return *face.GetComponent<engine::MeshFilter>()->sharedMesh;
    }
};

TEST_F(MeshControllerTest, FacesFollowTheCornersWithTheTextureRepeatedPerMetre) {
    // The scale has to be set before the box is made, since the texture coordinates are worked out
    // from it.
    app::SceneDataController::Instance()->scale = 2; // two units a metre
    box->CreateNewTypeBox({1, 0, 0}, {1, 0, 4}, {-1, 0, 4}, {-1, 0, 0}, 2.8f);
    EXPECT_FLOAT_EQ(box->high, 2.8f);
    EXPECT_EQ(box->vv3, (Vector3{-1, 2.8f, 4}));
    // The order of the corners matters as much as their values: with the triangles 0 2 1 and 0 3 2
    // it turns a face inward. For the floor (v3 - v1) x (v2 - v1) is (-2, 0, 4) x (0, 0, 4) = (0,
    // 8, 0), which points up.
    const std::vector<std::pair<const engine::SceneObject*, std::vector<Vector3>>> faces{
        {box->g1.get(), {box->v1, box->v2, box->v3, box->v4}},
        {box->g2.get(), {box->v1, box->vv1, box->vv2, box->v2}},
        {box->g3.get(), {box->v2, box->vv2, box->vv3, box->v3}},
        {box->g4.get(), {box->v4, box->v3, box->vv3, box->vv4}},
        {box->g5.get(), {box->vv2, box->vv1, box->vv4, box->vv3}},
    };
    for (const auto& [face, corners] : faces) {
        SCOPED_TRACE(face->name);
        const engine::Mesh& mesh = MeshOf(*face);
        EXPECT_EQ(mesh.vertices, corners);
        EXPECT_EQ(mesh.GetTriangles(0), (std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2}));
        // The collider holds the very mesh that is drawn, so a touch hits the face where it is
        // seen.
        EXPECT_EQ(face->GetComponent<engine::MeshCollider>()->sharedMesh.get(), &mesh);
    }
    // The floor: 4 units deep and 2 wide at two units a metre.
    const std::vector<engine::Vector2> floorUv{{0, 0}, {2, 0}, {2, 1}, {0, 1}};
    // u runs from v1 to v2, 4 / 2 = 2 repeats, and v from v1 to v4, 2 / 2 = 1.
    EXPECT_EQ(MeshOf(*box->g1).uv, floorUv);
    // Inward normals: the floor faces up, the far wall towards the camera.
    EXPECT_NEAR(MeshOf(*box->g1).normals[0].y, 1, 1e-5f);
    EXPECT_NEAR(MeshOf(*box->g3).normals[0].z, -1, 1e-5f);
}

TEST_F(MeshControllerTest, PresetHeightOfZeroOrLessLeavesTheScale) {
    for (float height : {0.f, -1.f}) {
        app::SceneDataController::Instance()->scale = 3;
        EXPECT_FALSE(MeshController::ApplyPresetScale(height));
        EXPECT_EQ(app::SceneDataController::Instance()->scale, 3);
    }
    // The scale is the height over the preset 2.8 m: 5.6 / 2.8 = 2 units a metre.
    EXPECT_TRUE(MeshController::ApplyPresetScale(5.6f));
    EXPECT_FLOAT_EQ(app::SceneDataController::Instance()->scale, 2);
}

TEST_F(MeshControllerTest, MoveWallsByFaceWithRefusalsAndRevertsAsATable) {
    // Frames are 1/30 s: 60 px of finger travel is one unit.
    struct Case {
        const char* name;
        std::function<void(MeshController&)> setUp;
        WallSpace side;
        engine::Vector2 finger;
        // Picks one coordinate that the moved wall sets, so a case needs a single expected number.
        std::function<float(const MeshController&)> read;
        float expected;
        // A move that is tried and then taken back still raises its event, as with the floor above
        // the camera; a refused one raises none.
        std::vector<int> events;
    };
    const auto floorY = [](const MeshController& m) { return m.v3.y; };
    const auto ceilingY = [](const MeshController& m) { return m.vv2.y; };
    const auto rightX = [](const MeshController& m) { return m.vv2.x; };
    const auto leftX = [](const MeshController& m) { return m.vv4.x; };
    const auto farZ = [](const MeshController& m) { return m.vv3.z; };
    // A box 0.4 wide: 6 px inward would bring the right wall from 0.2 to 0.1, which is refused,
    // while the same wall may still go out.
    const auto narrow = [](MeshController& m) {
        m.CreateNewTypeBox({0.2f, 0, 0}, {0.2f, 0, 4}, {-0.2f, 0, 4}, {-0.2f, 0, 0}, 2.8f);
    };
    // One unit back would put the far wall at exactly 50, which is refused; half a unit gives 49.5
    // and passes.
    const auto nearFifty = [](MeshController& m) {
        m.CreateNewTypeBox({1, 0, 0}, {1, 0, 49}, {-1, 0, 49}, {-1, 0, 0}, 2.8f);
    };
    const auto none = [](MeshController&) {};
    // Travel is divided by 60 and added to the wall: 120 px would lift the floor to 2, and it is
    // put back to 0; -90 px would carry the right wall from 1 to -0.5, and it is put back to 1.
    const Case cases[] = {
        {"floor up", none, WallSpace::Down, {0, 60}, floorY, 1, {1}},
        {"floor above the camera", none, WallSpace::Down, {0, 120}, floorY, 0, {1}},
        {"ceiling down", none, WallSpace::Up, {0, -60}, ceilingY, 1.8f, {1}},
        {"ceiling below the camera", none, WallSpace::Up, {0, -120}, ceilingY, 2.8f, {1}},
        {"right wall out", none, WallSpace::Right, {60, 0}, rightX, 2, {2}},
        {"right wall past the camera", none, WallSpace::Right, {-90, 0}, rightX, 1, {2}},
        {"narrow: right wall in refused", narrow, WallSpace::Right, {-6, 0}, rightX, 0.2f, {}},
        {"narrow: right wall out", narrow, WallSpace::Right, {60, 0}, rightX, 1.2f, {2}},
        {"narrow: left wall in refused", narrow, WallSpace::Left, {6, 0}, leftX, -0.2f, {}},
        {"narrow: left wall out", narrow, WallSpace::Left, {-60, 0}, leftX, -1.2f, {2}},
        {"far wall back", none, WallSpace::Forword, {0, 60}, farZ, 5, {3}},
        {"far wall reaching 50 refused", nearFifty, WallSpace::Forword, {0, 60}, farZ, 49, {}},
        {"far wall below 50", nearFifty, WallSpace::Forword, {0, 30}, farZ, 49.5f, {3}},
        {"none", none, WallSpace::None, {60, 60}, floorY, 0, {}},
    };
    box->b = false; // the finger drives MoveWalls here, not the swipe
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh box for each case keeps one move from feeding the next. setUp may replace it,
        // and the events are cleared after that, so what is left came from the move.
        box->CreateNewTypeBox({1, 0, 0}, {1, 0, 4}, {-1, 0, 4}, {-1, 0, 0}, 2.8f);
        c.setUp(*box);
        events.clear();
        FingerMoves(c.finger);
        box->MoveWalls(c.side);
        EXPECT_NEAR(c.read(*box), c.expected, 1e-4f);
        EXPECT_EQ(events, c.events);
        // Holds for moves, reverts and refusals alike: high has to agree with floor and ceiling.
        EXPECT_FLOAT_EQ(box->high, box->vv1.y - box->v1.y);
        // The faces show the corners as they are after the move.
        EXPECT_EQ(MeshOf(*box->g1).vertices, (std::vector<Vector3>{box->v1, box->v2, box->v3, box->v4}));
        EXPECT_EQ(MeshOf(*box->g3).vertices, (std::vector<Vector3>{box->v2, box->vv2, box->vv3, box->v3}));
        // Ends the touch, so the next case's travel starts from a new one.
        Lift();
    }
}

TEST_F(MeshControllerTest, SwipeMovesTheTouchedFaceHighlightedUntilTheFingerLifts) {
    // Low on the screen the ray meets the floor about 3.7 units ahead.
    engine::Input::BeginTouch(0, {540, 100});
    harness.Frame();
    EXPECT_EQ(box->wallSpace, WallSpace::Down);
    EXPECT_EQ(box->ggg.get(), box->g1.get());
    EXPECT_EQ(Highlight(*box->g1), MeshController::kHighlighted);
    EXPECT_NE(Highlight(*box->g2), MeshController::kHighlighted);

    // A frame of 1000 px or more is a jump, not a drag.
    engine::Input::MoveTouch(0, {540, 1300});
    harness.Frame();
    EXPECT_EQ(box->v1.y, 0);
    EXPECT_TRUE(events.empty());

    // 30 px counted from 1300 give 30 / 60 = 0.5. The 1200 px of the frame before are dropped, not
    // saved up for this one.
    engine::Input::MoveTouch(0, {540, 1330});
    harness.Frame();
    EXPECT_NEAR(box->v1.y, 0.5f, 1e-4f);
    EXPECT_EQ(events, std::vector<int>{1});

    engine::Input::EndTouch(0);
    harness.Frame();
    harness.Frame();
    EXPECT_EQ(box->wallSpace, WallSpace::None);
    for (const engine::SceneObject* face : {box->g1.get(), box->g5.get()})
        EXPECT_EQ(Highlight(*face), MeshController::kPlain);
}

TEST_F(MeshControllerTest, TouchOffTheBoxOrWithEditingOffSelectsNothing) {
    box->b = false;
    // The same touch picks the floor in the swipe test, so it is b that makes the difference.
    engine::Input::BeginTouch(0, {540, 100});
    harness.Frame();
    EXPECT_EQ(box->wallSpace, WallSpace::None);
    Lift();
    box->b = true;
    box->g1->SetActive(false); // nothing under the finger
    engine::Input::BeginTouch(0, {540, 100});
    harness.Frame();
    EXPECT_EQ(box->wallSpace, WallSpace::None);
    EXPECT_FALSE(box->ggg);
}

TEST_F(MeshControllerTest, CameraOutsideTheBoxAlongEachEdge) {
    engine::Transform* camera = engine::Camera::main()->transform();
    // The first place is inside, the others leave the box along one axis each. There is no face on
    // the near side, yet z -1 counts as outside too.
    const std::pair<Vector3, bool> cases[] = {
        {{0, 1.4f, 1}, false}, {{1.5f, 1.4f, 1}, true}, {{-1.5f, 1.4f, 1}, true}, {{0, 1.4f, -1}, true},
        {{0, 1.4f, 5}, true},  {{0, -0.5f, 1}, true},   {{0, 3, 1}, true},
    };
    for (const auto& [at, outside] : cases) {
        camera->SetPosition(at);
        EXPECT_EQ(box->CheckCamareOutOfRange(), outside) << at.x << " " << at.y << " " << at.z;
    }
}

TEST_F(MeshControllerTest, InstanceIsTheSceneBoxAndTheFloorFaceHoldsTheRoomYaw) {
    EXPECT_EQ(MeshController::Instance(), box);
    EXPECT_EQ(app::Uploads::roomBoxFloorFace.get(), box->g1->transform());
    // The destruction shows after the next frame: the reference in Uploads then reads as empty,
    // and Instance makes a new object instead of returning null. box is not to be used from there
    // on.
    engine::Destroy(box->gameObject());
    harness.Frame();
    EXPECT_FALSE(app::Uploads::roomBoxFloorFace);
    MeshController* made = MeshController::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->name, "Singleton of MeshController");
}

TEST_F(MeshControllerTest, OverlayControlsHideWhileAFaceIsHeldAndComeBackPlacedAtTheLift) {
    engine::SceneObject* canvas = engine::SceneObject::Create("UIRoot");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<app::UIRoot>();
    auto* overlay = canvas->AddComponent<app::CanvasOverlayEventsController>();
    const auto under = [](engine::SceneObject& parent, const char* name) {
        engine::SceneObject* made = engine::SceneObject::Create(name);
        made->transform()->SetParent(parent.transform(), false);
        engine::RectTransform::Of(*made);
        return made;
    };
    // Controller holds a child named Panel and others beside it. Holding a face hides the handle,
    // while Panel stays active and its image, two levels down, merely stops taking touches.
    engine::SceneObject* controls = under(*canvas, "Controller");
    engine::SceneObject* stepOne = under(*canvas, "StepOne");
    overlay->panal_Controller = controls;
    overlay->panal_StepOne = stepOne;
    engine::SceneObject* panel = under(*controls, "Panel");
    auto* panelImage = under(*under(*panel, "Tip"), "Icon")->AddComponent<engine::Image>();
    engine::SceneObject* handle = under(*controls, "Right");
    auto* follow = handle->AddComponent<app::UIFollow>();
    auto* edge = under(*controls, "EdgeRight")->AddComponent<app::ImageDrag>();
    edge->sign_WallSpace = WallSpace::Right;
    edge->Button_Set_Size = under(*edge->gameObject(), "Button_Set_Size");
    harness.Frame();

    engine::Input::BeginTouch(0, {540, 100});
    harness.Frame();
    EXPECT_FALSE(handle->activeSelf());
    EXPECT_FALSE(stepOne->activeSelf());
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(panelImage->raycastTarget);

    // The far-right edge leaves the view while the floor is held: the lift shows the edge's sign.
    box->CreateNewTypeBox({3, 0, 0}, {3, 0, 4}, {-1, 0, 4}, {-1, 0, 0}, 2.8f);
    // Switched on by hand, so that finding it off afterwards proves the lift looked at the moved
    // edge anew.
    edge->Button_Set_Size->SetActive(true);
    follow->transform()->SetPosition({1, 1, 0});
    // Their own frames stand still: what follows comes from the lift.
    edge->SetEnabled(false);
    follow->SetEnabled(false);
    engine::Input::EndTouch(0);
    harness.Frame();
    EXPECT_TRUE(handle->activeSelf());
    EXPECT_TRUE(stepOne->activeSelf());
    EXPECT_TRUE(panelImage->raycastTarget);
    EXPECT_FALSE(edge->Button_Set_Size->activeSelf());
    // The middle of the far right edge after the change, between (3, 0, 4) and (3, 2.8, 4).
    EXPECT_EQ(follow->centerPoint, (Vector3{3, 1.4f, 4}));
    harness.Frame();

    // Something of the box's layers that is no face: the controls hide all the same, no face is held.
    engine::SceneObject* marker = engine::SceneObject::Create("Marker");
    marker->layer = engine::LayerMask::NameToLayer("Wall");
    marker->transform()->SetPosition({0, 1.4f, 2});
    // Stands at z 2, in front of the far wall, so the ray through the middle of the screen meets
    // it first.
    marker->AddComponent<engine::BoxCollider>()->size = {0.5f, 0.5f, 0.1f};
    engine::Input::BeginTouch(0, {540, 960});
    harness.Frame();
    EXPECT_EQ(box->ggg.get(), marker);
    EXPECT_EQ(box->wallSpace, WallSpace::None);
    EXPECT_FALSE(handle->activeSelf());
    Lift();
    EXPECT_TRUE(handle->activeSelf());
}

TEST(PhotoRoomScene, BuildsTheBoxAroundItsCamera) {
    test::Harness harness;
    app::RegisterShellTemplates();
    app::SceneBuildList()[app::kPhotoRoomScene].build();
    harness.Frame();
    MeshController* box = MeshController::Instance();
    // Stops here if the faces were not built, since the loop below reads through them.
    ASSERT_TRUE(box->g1 && box->g5);
    EXPECT_FALSE(box->CheckCamareOutOfRange());
    EXPECT_FLOAT_EQ(app::SceneDataController::Instance()->scale, 1);
    for (const engine::SceneObject* face :
         {box->g1.get(), box->g2.get(), box->g3.get(), box->g4.get(), box->g5.get()}) {
        SCOPED_TRACE(face->name);
        EXPECT_EQ(face->GetComponent<engine::MeshFilter>()->sharedMesh->vertices.size(), 4u);
        EXPECT_EQ(face->GetComponent<engine::LineRenderer>()->positionCount(), 4);
        // The second material is the one that carries the highlight.
        EXPECT_EQ(face->GetComponent<engine::MeshRenderer>()->sharedMaterials().size(), 2u);
    }
    EXPECT_EQ(app::Uploads::roomBoxFloorFace.get(), box->g1->transform());

    // The leave button lies over the far wall: a touch on it is the overlay's.
    engine::Input::BeginTouch(0, {540, 960});
    harness.Frame();
    EXPECT_EQ(box->wallSpace, WallSpace::None);
    engine::Input::EndTouch(0);
    harness.Frame();
    harness.Frame();
    // Higher up the far wall is clear of the button, so a touch there does select it. The first
    // touch was ended and given two frames before this one begins.
    engine::Input::BeginTouch(0, {540, 1300});
    harness.Frame();
    EXPECT_EQ(box->wallSpace, WallSpace::Forword);
}

} // namespace
