/*
 * Plays mouse presses, moves, releases and wheel steps into a MouseTouches and checks which
 * gestures come out. Each frame first lets the mouse hand over its touches and then runs the
 * recogniser, whose entries are gathered over the whole drag or wheel turn. The tests then count
 * the entries by name and add up their angles or distances, so they check the total movement as
 * well as the number of steps.
 */
#include "engine/math/Mathf.h"
#include "engine/platform/MouseTouches.h"
#include "tests/engine/gestures/GestureRecorder.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using engine::MouseTouches;
using engine::Vector2;

// The desktop window's mouse reaches the recogniser as the touches it stands for.
class MouseGesturesTest : public testing::Test, protected GestureRecorder {
  protected:
    // The window hands over the frame's events, then the frame runs.
    std::vector<Entry> MouseFrame() {
        mouse.Frame();
        return Frame();
    }

    // Adds the next frame's entries to `all`.
    void MouseFrame(std::vector<Entry>& all) {
        const auto frame = MouseFrame();
        all.insert(all.end(), frame.begin(), frame.end());
    }

    // Runs one frame for the press, one for each point and one for the release, so each movement
    // reaches the recogniser as its own step. The path must hold at least one point, because the
    // release happens at its last one.
    std::vector<Entry> Drag(Vector2 from, const std::vector<Vector2>& path, engine::Modifiers modifiers) {
        std::vector<Entry> all;
        mouse.Press(0, from, modifiers);
        MouseFrame(all);
        for (Vector2 point : path) {
            mouse.Move(point);
            MouseFrame(all);
        }
        mouse.Release(0, path.back());
        MouseFrame(all);
        return all;
    }

    // Adds up one field over the entries with the given name. The field is passed as a pointer to
    // member, so the same helper serves angles and pinch distances; with no matching entry the sum
    // is 0.
    static float Sum(const std::vector<Entry>& entries, const std::string& name,
                     float engine::gestures::Gesture::*value) {
        float sum = 0;
        for (const auto& gesture : Of(entries, name))
            sum += gesture.*value;
        return sum;
    }

    MouseTouches mouse;
};

TEST_F(MouseGesturesTest, CtrlDragInACircleTwists) {
    // The second finger mirrors the pointer about a centre half the finger gap left of the press.
    const Vector2 press{600, 900};
    const Vector2 centre = press - Vector2(MouseTouches::fingerGap / 2, 0);
    std::vector<Vector2> path;
    // The press itself lies at 0 degrees on this circle, so the path begins at 10. Nine equal
    // steps then end at 90.
    for (int degrees = 10; degrees <= 90; degrees += 10) {
        const float radians = static_cast<float>(degrees) * engine::Mathf::Deg2Rad;
        path.push_back(centre +
                       Vector2(std::cos(radians), std::sin(radians)) * (MouseTouches::fingerGap / 2));
    }
    const auto entries = Drag(press, path, {true, false});
    EXPECT_EQ(Of(entries, "two-finger touch start").size(), 1u);
    EXPECT_EQ(Of(entries, "twist").size(), 9u); // each 10 degree step is past the twist threshold
    EXPECT_NEAR(Sum(entries, "twist", &engine::gestures::Gesture::twistAngle), 90, 1e-2);
    EXPECT_TRUE(Of(entries, "pinch").empty());
    EXPECT_TRUE(Of(entries, "two-finger swipe").empty());
    EXPECT_EQ(Of(entries, "two-finger touch up").size(), 1u);
}

TEST_F(MouseGesturesTest, ShiftDragSwipesTwoFingers) {
    // The first move is only 5 pixels and gives no swipe entry. The other three moves give one
    // each, and the first of those carries the whole way from the press, 915 - 900 = 15.
    const auto entries = Drag({600, 900}, {{600, 905}, {600, 915}, {600, 935}, {610, 935}}, {false, true});
    const auto swipes = Of(entries, "two-finger swipe");
    ASSERT_EQ(Of(entries, "two-finger swipe start").size(), 1u);
    ASSERT_EQ(swipes.size(), 3u);
    EXPECT_EQ(swipes[0].swipeVector, Vector2(0, 15));
    EXPECT_EQ(swipes[2].deltaPosition, Vector2(10, 0));
    EXPECT_TRUE(Of(entries, "twist").empty());
    EXPECT_TRUE(Of(entries, "pinch").empty());
    EXPECT_TRUE(Of(entries, "swipe").empty());
    // Each of the two fingers also reports its own lift.
    EXPECT_EQ(Of(entries, "touch up").size(), 2u);
}

TEST_F(MouseGesturesTest, TheWheelPinchesAndWithCtrlTwists) {
    struct Case {
        engine::Modifiers modifiers;
        float steps;
        float pinch, twist;
    };
    // With this spread, the first case of two steps must add up to 4 * pinchPerStep.
    const float spread = 2 * MouseTouches::pinchPerStep; // both fingers move out
    for (const Case& c : {Case{{}, 2, 2 * spread, 0}, Case{{true, false}, 1, 0, MouseTouches::twistPerStep},
                          Case{{true, false}, -1, 0, -MouseTouches::twistPerStep}}) {
        SCOPED_TRACE(c.steps);
        // The wheel carries no position of its own here, so the pointer is placed first.
        mouse.Move({600, 900});
        mouse.Wheel(c.steps, c.modifiers);
        std::vector<Entry> all;
        for (int frame = 0; frame < 3; ++frame) // down, turned or spread, up
            MouseFrame(all);
        EXPECT_NEAR(Sum(all, "pinch", &engine::gestures::Gesture::deltaPinch), c.pinch, 1e-3);
        EXPECT_NEAR(Sum(all, "twist", &engine::gestures::Gesture::twistAngle), c.twist, 1e-3);
        // The fingers must have lifted within the three frames, since the next case goes on with
        // the same mouse.
        EXPECT_EQ(Of(all, "two-finger touch up").size(), 1u);
    }
}

} // namespace
