/*
 * Places a joystick on a canvas, drives it with touches and compares the text log its three events
 * write. Frame clears that log and then runs a frame, so its result belongs to that frame alone.
 * Events raised directly by a call such as SetVisible are instead read from the log member, after
 * the test has cleared it.
 */
#include "engine/gestures/Joystick.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/gestures/GestureRecogniser.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/Harness.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::Input;
using engine::Vector2;
using engine::gestures::Joystick;

// A joystick of 400 × 400 canvas units at the centre of a 1024 × 2048 screen: 200 × 200 pixels
// around (512, 1024), so half its side is 100 pixels.
class JoystickTest : public testing::Test {
  protected:
    JoystickTest() {
        engine::Screen::SetSize(1024, 2048);
        engine::SceneObject* canvas = engine::SceneObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::SceneObject* element = engine::SceneObject::Create("Joystick");
        element->transform()->SetParent(canvas->transform(), false);
        engine::RectTransform::Of(*element).SetSizeDelta({400, 400});
        image = element->AddComponent<engine::Image>();
        joystick = element->AddComponent<Joystick>();
        joystick->move.Add([this](Vector2 axis) { log.push_back("move " + Text(axis)); });
        joystick->touchStart.Add([this] { log.push_back("touch start"); });
        joystick->touchUp.Add([this] { log.push_back("touch up"); });
    }

    static std::string Text(Vector2 v) {
        // Hundredths rounded to whole numbers keep float noise out of the text: an axis of (0.5,
        // 0) becomes "50,0".
        return std::to_string(std::lround(v.x * 100)) + "," + std::to_string(std::lround(v.y * 100));
    }
    std::vector<std::string> Frame() {
        log.clear();
        harness.Frame();
        return log;
    }

    // Built before the constructor body, which needs a run for the screen size and the scene
    // objects.
    test::Harness harness;
    engine::Image* image = nullptr;
    Joystick* joystick = nullptr;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(JoystickTest, AFingerDownInsideHoldsItUntilItLifts) {
    struct Step {
        void (*input)();
        Log log;
    };
    const std::vector<Step> steps = {
        {[] {
             Input::BeginTouch(7, {700, 1024});
         },
         {}}, // outside
        {[] {
             // 50 pixels right of the centre is half of the 100 pixel reach, so the axis is 0.5.
             // The next step shows that move is raised again while the finger rests.
             Input::BeginTouch(0, {562, 1024});
         },
         {"touch start", "move 50,0"}},
        {[] {}, {"move 50,0"}},
        {[] {
             Input::MoveTouch(0, {512, 949});
         },
         {"move 0,-75"}},
        {[] {
             // 500 pixels up would be an axis of 5; only the direction and a length of 1 are kept.
             // The finger is far outside by now but keeps its hold.
             Input::MoveTouch(0, {512, 1524});
         },
         {"move 0,100"}}, // cut to length 1
        {[] {
             Input::MoveTouch(7, {512, 1024});
         },
         {"move 0,100"}}, // another finger moves nothing
        {[] { Input::EndTouch(0); }, {"touch up"}},
        {[] {}, {}},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        steps[i].input();
        EXPECT_EQ(Frame(), steps[i].log);
    }
}

TEST_F(JoystickTest, HiddenItTakesNoTouchAndHidingEndsAHold) {
    joystick->SetVisible(false);
    EXPECT_FALSE(joystick->visible());
    EXPECT_FALSE(image->enabled());
    Input::BeginTouch(0, {512, 1024});
    EXPECT_EQ(Frame(), Log{});
    // The press made while hidden is lifted, so that the next one is a new touch down.
    Input::EndTouch(0);
    Frame();

    joystick->SetVisible(true);
    EXPECT_TRUE(image->enabled());
    Input::BeginTouch(0, {512, 1024});
    EXPECT_EQ(Frame(), (Log{"touch start", "move 0,0"}));
    // Cleared so that the touch up found below can only come from SetVisible itself, before
    // another frame runs.
    log.clear();
    joystick->SetVisible(false);
    EXPECT_EQ(log, Log{"touch up"});
    // The finger is still down, but the ended hold raises neither a move nor a second touch up.
    EXPECT_EQ(Frame(), Log{});
}

TEST_F(JoystickTest, DisablingEndsAHoldAndTheGesturesStillSeeTheFinger) {
    int gestureStarts = 0;
    // The joystick does not use up the touch: the recogniser reports the same finger that holds
    // it.
    engine::gestures::GestureRecogniser::Current().touchStart.Add(
        [&](const engine::gestures::Gesture&) { ++gestureStarts; });
    Input::BeginTouch(0, {512, 1024});
    Frame();
    EXPECT_EQ(gestureStarts, 1);
    log.clear();
    joystick->SetEnabled(false);
    EXPECT_EQ(log, Log{"touch up"});
    joystick->SetEnabled(true);
    EXPECT_EQ(Frame(), Log{}); // the finger went down before: it does not take the joystick
}

} // namespace
