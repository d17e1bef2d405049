/*
 * Checks how input events add up within a frame and what is left of them after it. Each test feeds
 * events to the static Input class, reads the resulting touches, buttons, keys and axes, then
 * calls EndFrame to move on. EndFrame clears what belongs to one frame, such as edges, movement
 * and finished touches, while held buttons and the pointer position carry over.
 */
#include "engine/platform/Input.h"

#include "engine/core/Debug.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

class InputTest : public testing::Test {
  protected:
    // Input is shared by the whole process, so it is reset on both sides of a test to keep held
    // keys or touches from leaking into another.
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_F(InputTest, TouchPhasesFollowTheFrames) {
    Input::BeginTouch(7, {10, 20});
    Input::MoveTouch(7, {12, 20}); // same frame: still just began, no movement yet
    ASSERT_EQ(Input::touchCount(), 1);
    Touch touch = Input::GetTouch(0);
    EXPECT_EQ(touch.fingerId, 7);
    EXPECT_EQ(touch.phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(touch.position.x, 12);
    EXPECT_FLOAT_EQ(touch.deltaPosition.x, 0);

    Input::EndFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    Input::MoveTouch(7, {15, 24});
    Input::MoveTouch(7, {20, 30});
    touch = Input::GetTouch(0);
    EXPECT_EQ(touch.phase, TouchPhase::Moved);
    // Movement is counted from where the frame began, across both moves: 20 - 12 = 8 and 30 - 20 =
    // 10.
    EXPECT_FLOAT_EQ(touch.deltaPosition.x, 8);
    EXPECT_FLOAT_EQ(touch.deltaPosition.y, 10);

    Input::EndFrame();
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, 0);
    Input::EndTouch(7);
    Input::MoveTouch(7, {50, 50}); // an ended touch stays where it ended
    touch = Input::GetTouch(0);
    // An ended touch stays readable for the rest of its frame and is dropped by EndFrame, after
    // which index 0 is out of range.
    EXPECT_EQ(touch.phase, TouchPhase::Ended);
    EXPECT_FLOAT_EQ(touch.position.x, 20);

    Input::EndFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

TEST_F(InputTest, TouchesKeepTheirOrderAndCancelEndsOne) {
    Input::BeginTouch(1, {0, 0});
    Input::BeginTouch(2, {5, 5});
    Input::EndFrame();
    Input::CancelTouch(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    Input::EndFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    // The index is a place in the list and not a finger: once touch 1 is gone, finger 2 moves from
    // index 1 to 0.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
    EXPECT_THROW(Input::GetTouch(-1), std::out_of_range);
}

TEST_F(InputTest, ButtonsAndKeysHaveOneFrameEdges) {
    Input::SetMouseButton(1, true);
    Input::SetKey(KeyCode::Escape, true);
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));

    Input::EndFrame();
    Input::SetMouseButton(1, true); // still held: no new edge
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));

    Input::SetMouseButton(1, false);
    Input::SetKey(KeyCode::Escape, false);
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    Input::EndFrame();
    EXPECT_FALSE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));

    // A press and release within one frame shows both edges.
    Input::SetKey(KeyCode::L, true);
    Input::SetKey(KeyCode::L, false);
    // Both edges are kept although the key is already up, so a quick tap is not lost between two
    // frames.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::L));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::L));
    EXPECT_FALSE(Input::GetKey(KeyCode::L));

    EXPECT_FALSE(Input::GetMouseButton(3));
    // A button number below zero is ignored rather than stored.
    Input::SetMouseButton(-1, true);
    EXPECT_FALSE(Input::GetMouseButtonDown(-1));
}

TEST_F(InputTest, MouseAxesCountThisFramesMovement) {
    Input::MoveMouse({100, 100});
    // Ending the frame makes (100, 100) the starting point, so the axes below read 115 - 100 = 15
    // and 90 - 100 = -10.
    Input::EndFrame();
    Input::MoveMouse({110, 95});
    Input::MoveMouse({115, 90});
    Input::Scroll(0.1f);
    Input::Scroll(0.1f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 15);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -10);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 115);

    Input::EndFrame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0);
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 90);

    std::vector<std::string> errors;
    const auto previous = Debug::SetSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) {
            errors.emplace_back(line);
        }
    });
    // An unknown axis reads as 0 and logs an error; moving a finger that never went down logs the
    // second one.
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);
    Input::MoveTouch(9, {1, 1});
    // The sink refers to the local vector, so it is taken out before the ASSERT below can leave
    // the test.
    Debug::SetSink(previous);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Horizontal"), std::string::npos);
}

} // namespace
} // namespace engine
