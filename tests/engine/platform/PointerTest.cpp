/*
 * Feeds simulated mouse and touch input to Input and checks what Pointer then reports. Input's
 * state is shared by the whole program, so the fixture resets it both before and after each test.
 * A frame lasts until Input::EndFrame, so input calls with no EndFrame between them fall in the
 * same frame.
 */
#include "engine/platform/Pointer.h"

#include "engine/platform/Input.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class PointerTest : public testing::Test {
  protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }

    static void ExpectEdges(bool down, bool held, bool up) {
        EXPECT_EQ(Pointer::down(), down);
        EXPECT_EQ(Pointer::held(), held);
        EXPECT_EQ(Pointer::up(), up);
    }
};

TEST_F(PointerTest, MouseEdgesLastOneFrame) {
    Input::MoveMouse({30, 40});
    Input::SetMouseButton(0, true);
    ExpectEdges(true, true, false);
    Input::EndFrame();
    ExpectEdges(false, true, false);
    Input::SetMouseButton(0, false);
    ExpectEdges(false, false, true);
    EXPECT_EQ(Pointer::position(), Vector2(30, 40));
    Input::EndFrame();
    ExpectEdges(false, false, false);
}

TEST_F(PointerTest, TouchesWinOverTheMouseAndKeepTheirPositionInTheReleaseFrame) {
    Input::MoveMouse({1, 1});
    Input::BeginTouch(0, {100, 200});
    ExpectEdges(true, true, false);
    Input::EndFrame();
    Input::MoveTouch(0, {110, 205});
    // The move and the release share a frame, so the pointer must still report (110, 205) once the
    // touch has ended, not the mouse's (1, 1).
    Input::EndTouch(0);
    ExpectEdges(false, false, true);
    EXPECT_EQ(Pointer::position(), Vector2(110, 205));
}

TEST_F(PointerTest, PositionIsTheLastTouch) {
    Input::BeginTouch(0, {10, 10});
    Input::BeginTouch(1, {50, 60});
    EXPECT_EQ(Pointer::position(), Vector2(50, 60));
}

} // namespace
} // namespace engine
