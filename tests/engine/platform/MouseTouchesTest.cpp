/*
 * Checks how mouse events are turned into touches, so that one pointer can stand in for one or two
 * fingers. A test sends presses, moves and wheel steps to MouseTouches, which passes them on to
 * the static Input class as mouse state and as touches. The fixture's Frame then lets MouseTouches
 * finish the frame, copies the touches out and ends it. Plain drags give one finger, ctrl and
 * shift drags give two, and the wheel plays a short two-finger gesture over several frames.
 */
#include "engine/platform/MouseTouches.h"

#include "engine/math/Mathf.h"
#include "engine/platform/Input.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace engine {
namespace {

constexpr Modifiers none{};
constexpr Modifiers ctrl{true, false};
constexpr Modifiers shift{false, true};

class MouseTouchesTest : public testing::Test {
  protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }

    // The touches of the frame that just had its events, then the frame ends.
    std::vector<Touch> Frame() {
        // Comes before the touches are read, because the wheel's fingers advance here. They are
        // copied before EndFrame, which changes phases and drops finished touches.
        mouse.Frame();
        std::vector<Touch> touches;
        for (int i = 0; i < Input::touchCount(); ++i)
            touches.push_back(Input::GetTouch(i));
        Input::EndFrame();
        return touches;
    }

    // Needs at least two touches, so callers assert the count or know it from the step before.
    static float Distance(const std::vector<Touch>& t) {
        return Vector2::Distance(t[0].position, t[1].position);
    }
    static float Angle(const std::vector<Touch>& t) {
        // Points from the second finger to the first: 0 degrees means the first lies to the right,
        // 90 that it lies at a greater y.
        const Vector2 d = t[0].position - t[1].position;
        return std::atan2(d.y, d.x) * Mathf::Rad2Deg;
    }

    MouseTouches mouse;
};

TEST_F(MouseTouchesTest, LeftButtonIsOneFingerAndTheMouseStaysAMouse) {
    mouse.Press(0, {100, 200}, none);
    auto touches = Frame();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].fingerId, 0);
    EXPECT_EQ(touches[0].phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(touches[0].position.x, 100);

    mouse.Move({130, 190});
    // The button and axis are read before Frame(), which would clear this frame's movement. They
    // show that making a touch does not use up the mouse event.
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 30);
    touches = Frame();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(touches[0].deltaPosition.x, 30);
    EXPECT_FLOAT_EQ(touches[0].deltaPosition.y, -10);

    mouse.Release(0, {130, 190});
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    touches = Frame();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Ended);
    EXPECT_EQ(Frame().size(), 0u);
}

TEST_F(MouseTouchesTest, OtherButtonsAndMovesWithoutAPressMakeNoTouch) {
    mouse.Move({5, 5});
    // Ctrl is held on purpose: even with a modifier, button 1 must not start a gesture.
    mouse.Press(1, {5, 5}, ctrl);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_EQ(Frame().size(), 0u);
    mouse.Release(1, {6, 6});
    EXPECT_EQ(Frame().size(), 0u);
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 6);
}

TEST_F(MouseTouchesTest, CtrlDragPinchesAndTwistsAboutAFixedCentre) {
    mouse.Press(0, {500, 500}, ctrl);
    auto touches = Frame();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[1].phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(Distance(touches), MouseTouches::fingerGap);
    // The centre is taken from the first frame and must stay put through the whole drag.
    const Vector2 centre = (touches[0].position + touches[1].position) / 2;

    mouse.Move({550, 500}); // away from the centre: the fingers spread
    touches = Frame();
    // The pointer carries one finger and the other mirrors it through the centre. Moving 50
    // outward therefore sends the second finger 50 the other way, and the gap grows by 100.
    EXPECT_FLOAT_EQ(Distance(touches), MouseTouches::fingerGap + 100);
    EXPECT_FLOAT_EQ(touches[1].deltaPosition.x, -50);

    mouse.Move({centre.x, centre.y + 150}); // a quarter turn about the centre, same distance
    touches = Frame();
    // The pointer is 150 from the centre and its mirror image as far on the other side: 2 * 150 =
    // 300.
    EXPECT_NEAR(Distance(touches), 300, 1e-3);
    EXPECT_NEAR(Angle(touches), 90, 1e-3);
    const Vector2 mid = (touches[0].position + touches[1].position) / 2;
    EXPECT_NEAR(mid.x, centre.x, 1e-3);
    EXPECT_NEAR(mid.y, centre.y, 1e-3);

    mouse.Release(0, {centre.x, centre.y + 150});
    touches = Frame();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Ended);
    EXPECT_EQ(touches[1].phase, TouchPhase::Ended);
}

TEST_F(MouseTouchesTest, ShiftDragMovesTwoFingersTogether) {
    mouse.Press(0, {500, 500}, shift);
    Frame();
    mouse.Move({520, 560});
    const auto touches = Frame();
    ASSERT_EQ(touches.size(), 2u);
    for (const Touch& touch : touches) {
        EXPECT_EQ(touch.phase, TouchPhase::Moved);
        // Both fingers take the pointer's own movement, 520 - 500 and 560 - 500, so their gap
        // stays as it was.
        EXPECT_FLOAT_EQ(touch.deltaPosition.x, 20);
        EXPECT_FLOAT_EQ(touch.deltaPosition.y, 60);
    }
    EXPECT_FLOAT_EQ(Distance(touches), MouseTouches::fingerGap);
}

TEST_F(MouseTouchesTest, WheelPinchesOrTwistsAboutThePointer) {
    struct Case {
        Modifiers modifiers;
        float steps;
        float distance;
        float angle;
    };
    const float gap = MouseTouches::fingerGap;
    // Each finger moves by pinchPerStep, so a step changes the gap by twice that: one step adds 2
    // of them and two steps back take away 4. With ctrl the gap stays and the angle changes
    // instead.
    for (const Case& c : {Case{none, 1, gap + 2 * MouseTouches::pinchPerStep, 0},
                          Case{none, -2, gap - 4 * MouseTouches::pinchPerStep, 0},
                          Case{ctrl, 1, gap, MouseTouches::twistPerStep},
                          Case{ctrl, -3, gap, -3 * MouseTouches::twistPerStep}}) {
        SCOPED_TRACE(c.steps);
        mouse.Move({300, 400});
        mouse.Wheel(c.steps, c.modifiers);
        EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), c.steps);
        auto touches = Frame();
        ASSERT_EQ(touches.size(), 2u);
        EXPECT_EQ(touches[0].phase, TouchPhase::Began);
        // The fingers first go down at the plain gap. The wheel step shows only in the next frame,
        // as movement of touches that have already begun.
        EXPECT_FLOAT_EQ(Distance(touches), gap);

        touches = Frame();
        ASSERT_EQ(touches.size(), 2u);
        EXPECT_EQ(touches[0].phase, TouchPhase::Moved);
        EXPECT_NEAR(Distance(touches), c.distance, 1e-3);
        EXPECT_NEAR(Angle(touches), c.angle, 1e-3);
        const Vector2 mid = (touches[0].position + touches[1].position) / 2;
        EXPECT_NEAR(mid.x, 300, 1e-3);
        EXPECT_NEAR(mid.y, 400, 1e-3);

        touches = Frame(); // no step this frame: the fingers lift
        ASSERT_EQ(touches.size(), 2u);
        EXPECT_EQ(touches[1].phase, TouchPhase::Ended);
        // An empty fourth frame also means that the next case starts without fingers.
        EXPECT_EQ(Frame().size(), 0u);
    }
}

TEST_F(MouseTouchesTest, WheelAndButtonDoNotShareFingers) {
    mouse.Press(0, {10, 10}, none);
    Frame();
    mouse.Wheel(2, none); // scrolls, but the held finger stays the only one
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 2);
    // A second pair of fingers would have turned the drag into a pinch.
    EXPECT_EQ(Frame().size(), 1u);
    mouse.Release(0, {10, 10});
    Frame();
    EXPECT_EQ(Frame().size(), 0u);

    mouse.Wheel(1, none);
    Frame();
    mouse.Press(0, {50, 50}, none); // the press ends the wheel's fingers and puts its own down
    for (const Touch& touch : Frame()) {
        // Finger 0 belongs to the button, so the wheel's fingers must carry other ids. That lets
        // both sets appear in this one frame, the old ones ending as the new one begins.
        EXPECT_EQ(touch.phase, touch.fingerId == 0 ? TouchPhase::Began : TouchPhase::Ended);
        if (touch.fingerId == 0) {
            EXPECT_FLOAT_EQ(touch.position.x, 50);
        }
    }
    EXPECT_EQ(Frame().size(), 1u);
}

TEST_F(MouseTouchesTest, CancelLiftsEveryFingerAndButton) {
    mouse.Press(0, {10, 10}, ctrl);
    Frame();
    mouse.Cancel();
    // The button is up at once, without waiting for a frame, while the fingers are reported as
    // Canceled rather than Ended.
    EXPECT_FALSE(Input::GetMouseButton(0));
    auto touches = Frame();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Canceled);
    EXPECT_EQ(touches[1].phase, TouchPhase::Canceled);
    mouse.Move({20, 20}); // no finger follows a cancelled press
    EXPECT_EQ(Frame().size(), 0u);
}

} // namespace
} // namespace engine
