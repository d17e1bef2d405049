/*
 * Checks the screen handles with which a user turns the room and tilts the camera. Each handle
 * follows a point on the far wall of the room box, projected through the fixture's camera. The
 * fixture rebuilds the overlay hierarchy that the handles search, and Handle adds one handle and
 * runs a frame so that it is placed. A gesture goes from OnPointerDown through finger moves and
 * frames to Lift and OnPointerUp, and the release must restore what the press hid.
 */
#include "scenes/UIFollow.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "scenes/CanvasOverlayEventsController.h"
#include "tests/scenes/RoomBoxFixture.h"

#include <gtest/gtest.h>

using app::UIFollow;
using app::WhichSide;
using engine::SceneObject;
using engine::Vector3;

namespace {

// Handles under "Controller" on the overlay; each has its arrows (two images) and a pressed mark.
class UIFollowTest : public RoomBoxTest {
  protected:
    void SetUp() override {
        RoomBoxTest::SetUp();
        SceneObject* canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        SceneObject* overlay = Under(*canvas, "Overlay");
        stepOne = Under(*overlay, "StepOne");
        overlay->AddComponent<app::CanvasOverlayEventsController>()->panal_StepOne = stepOne;
        controller = Under(*overlay, "Controller");
        other = Under(*controller, "Other");
    }

    static SceneObject* Under(SceneObject& parent, const char* name) {
        SceneObject* made = SceneObject::Create(name);
        made->transform()->SetParent(parent.transform(), false);
        engine::RectTransform::Of(*made);
        return made;
    }

    UIFollow* Handle(WhichSide side, const char* name) {
        SceneObject* handle = Under(*controller, name);
        handle->AddComponent<engine::Image>();
        // The order of the children matters: the arrows are child 0, with up before down, and the
        // pressed mark is child 1. The tests find them by these indices.
        SceneObject* arrows = Under(*handle, "Arrows");
        Under(*arrows, "Up")->AddComponent<engine::Image>();
        Under(*arrows, "Down")->AddComponent<engine::Image>();
        arrows->SetActive(false);
        Under(*handle, "Held")->SetActive(false);
        auto* follow = handle->AddComponent<UIFollow>();
        // The side is set before the first frame, in which the handle takes its place by it.
        follow->side = side;
        harness.Frame();
        return follow;
    }

    engine::Vector2 ScreenOf(Vector3 world) const {
        // The cast drops the depth, leaving pixels that can be compared with a handle's position.
        return static_cast<engine::Vector2>(camera->WorldToScreenPoint(world));
    }
    static engine::Vector2 At(const UIFollow& handle) {
        return static_cast<engine::Vector2>(handle.transform()->position());
    }
    static engine::Color Arrow(const UIFollow& handle, int i) {
        return handle.transform()
            ->GetChild(0)
            ->GetChild(i)
            ->gameObject()
            ->GetComponent<engine::Image>()
            ->color;
    }

    SceneObject* controller = nullptr;
    SceneObject* other = nullptr;
    SceneObject* stepOne = nullptr;
};

TEST_F(UIFollowTest, SideHandlesSitOnTheFarEdgesAndStayPutOnceTheEdgeLeavesTheView) {
    // The corners run near right, far right, far left, near left. This box is narrow enough for
    // both far edges to be in view.
    box->CreateNewTypeBox({0.5f, 0, 0}, {0.5f, 0, 4}, {-0.5f, 0, 4}, {-0.5f, 0, 0}, 2.8f);
    UIFollow* right = Handle(WhichSide::Right, "Right");
    UIFollow* left = Handle(WhichSide::Left, "Left");
    // The point is half-way up the far right edge: half of 2.8 is 1.4, at a depth of 4.
    EXPECT_EQ(right->centerPoint, (Vector3{0.5f, 1.4f, 4}));
    EXPECT_EQ(At(*right), ScreenOf({0.5f, 1.4f, 4}));
    EXPECT_EQ(At(*left), ScreenOf({-0.5f, 1.4f, 4}));
    EXPECT_FALSE(right->outofrange);

    // Far off to the right: the first placement after a disable clamps to the view's edge, later
    // ones leave the handle there.
    box->CreateNewTypeBox({3, 0, 0}, {3, 0, 4}, {-0.5f, 0, 4}, {-0.5f, 0, 0}, 2.8f);
    // Switching the handle off and on makes its next placement count as a first one again.
    right->gameObject()->SetActive(false);
    right->gameObject()->SetActive(true);
    harness.Frame();
    EXPECT_NEAR(At(*right).x, 1080, 1e-2f);
    EXPECT_FALSE(right->outofrange);
    // An arbitrary spot: if the handle were still being placed, the next frame would move it away
    // from here.
    right->transform()->SetPosition({500, 500, 0});
    harness.Frame();
    EXPECT_TRUE(right->outofrange);
    EXPECT_EQ(At(*right), (engine::Vector2{500, 500}));

    UIFollow* centre = Handle(WhichSide::Center, "Centre");
    // The centre handle keeps the far left edge as its point and the vector to the far right edge
    // as its axis, here 3 - (-0.5) = 3.5 wide.
    EXPECT_EQ(centre->centerPoint, (Vector3{-0.5f, 1.4f, 4}));
    EXPECT_EQ(centre->center_Axis, (Vector3{3.5f, 0, 0}));
}

TEST_F(UIFollowTest, PressingTakesTheBoxAndHidesTheOtherControlsUntilRelease) {
    UIFollow* right = Handle(WhichSide::Right, "Right");
    right->OnPointerDown({});
    EXPECT_TRUE(right->pointerDown);
    EXPECT_FALSE(box->b);
    EXPECT_FALSE(other->activeSelf());
    EXPECT_FALSE(stepOne->activeSelf());
    EXPECT_TRUE(right->transform()->GetChild(1)->gameObject()->activeSelf()) << "pressed mark";
    right->OnPointerUp({});
    EXPECT_TRUE(box->b);
    EXPECT_TRUE(other->activeSelf());
    EXPECT_TRUE(stepOne->activeSelf());
    EXPECT_FALSE(right->transform()->GetChild(1)->gameObject()->activeSelf());
}

TEST_F(UIFollowTest, TurnAboutTheFarEdgeIsTakenBackWhenTheCameraWouldLeaveTheBox) {
    UIFollow* right = Handle(WhichSide::Right, "Right");
    right->OnPointerDown({});
    // 3 px in a 1/30 s frame at 10: one degree the other way.
    FingerMoves({3, 0});
    // Dropping what was recorded so far leaves just the events of the coming frame to compare.
    events.clear();
    harness.Frame();
    EXPECT_NEAR(room->transform()->eulerAngles().y, 359, 1e-3f);
    EXPECT_EQ(events, std::vector<int>{3});
    const Vector3 pivot = right->centerPoint;
    Lift();

    // A turn about an edge also moves the room, so rotation and position are both put back. The
    // handle stays pressed over the two finger moves.
    room->transform()->SetRotation(engine::Quaternion::identity());
    room->transform()->SetPosition({0, 0, 0});
    // 300 px in the same frame time makes 300 / 30 * 10 = 100 degrees.
    FingerMoves({300, 0}, {540, 900});
    harness.Frame();
    EXPECT_FALSE(box->CheckCamareOutOfRange());
    EXPECT_NEAR(room->transform()->eulerAngles().y, 0, 1e-3f)
        << "a hundred degrees would leave the camera outside";
    // The handle's point must be taken back together with the room, or the next turn would use a
    // wrong pivot.
    EXPECT_EQ(right->centerPoint, pivot);
    Lift();
    right->OnPointerUp({});
}

TEST_F(UIFollowTest, TiltStopsAt45EitherWayAndTheSliderShowsItsSize) {
    using Direction = engine::Slider::Direction;
    struct Case {
        float from, finger, tilt;
        Direction direction;
        float shown;
        int arrow;
    };
    // 30 px make 10 degrees. From 40 that would be 50, which stops at 45. Angles read back from 0
    // to 360, so a tilt of -10 appears as 350, and 320 (-40) less 10 stops at -45, read as 315.
    // The slider shows the size without its sign and turns its direction round instead.
    const Case cases[] = {
        {0, 30, 10, Direction::BottomToTop, 10, 0},
        {40, 30, 45, Direction::BottomToTop, 45, 0},
        {0, -30, 350, Direction::TopToBottom, 10, 1},
        {320, -30, 315, Direction::TopToBottom, 45, 1},
    };
    SceneObject* panel = Under(*stepOne->transform()->parent()->gameObject(), "Panel_Slider");
    auto* slider = Under(*panel, "Slider")->AddComponent<engine::Slider>();
    // The range has to hold 45, the largest size shown.
    slider->SetMaxValue(90);
    panel->SetActive(false);
    UIFollow* centre = Handle(WhichSide::Center, "Centre");
    centre->panel_slider = panel;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from + c.finger);
        // Each case sets its own starting tilt before the press, since the camera keeps the tilt
        // of the case before.
        camera->transform()->SetEulerAngles({c.from, 0, 0});
        centre->OnPointerDown({});
        EXPECT_TRUE(panel->activeSelf());
        EXPECT_FALSE(centre->GetComponent<engine::Image>()->enabled());
        FingerMoves({0, c.finger}, {540, 200});
        harness.Frame();
        EXPECT_NEAR(camera->transform()->eulerAngles().x, c.tilt, 1e-3f);
        EXPECT_NEAR(camera->transform()->eulerAngles().y, 0, 1e-3f);
        EXPECT_EQ(slider->direction(), c.direction);
        EXPECT_NEAR(slider->value(), c.shown, 1e-3f);
        EXPECT_EQ(Arrow(*centre, c.arrow), UIFollow::kArrowActive);
        EXPECT_EQ(Arrow(*centre, 1 - c.arrow), engine::Color::white());
        Lift();
        centre->OnPointerUp({});
        EXPECT_FALSE(panel->activeSelf());
        // The release clears the collected finger movement, so the next press starts from nothing.
        EXPECT_EQ(centre->cur_delt_Y, 0);
        EXPECT_EQ(Arrow(*centre, c.arrow), engine::Color::white());
    }
}

} // namespace
