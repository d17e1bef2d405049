/*
 * Feeds scripted touches to Input, runs frames and compares the gesture events raised, in order
 * and with their data. The fixture inherits the recorder, whose Frame returns just what one frame
 * raised, while Turn, Sum and Count handle sequences of frames. Input calls only prepare a frame,
 * so several of them before one Frame count as simultaneous. The last two tests do without the
 * fixture, as they look at the order within a frame and at state passing between runs. Distances
 * are in screen pixels and angles in degrees.
 */
#include "engine/gestures/GestureRecogniser.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Input.h"
#include "engine/platform/Pointer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/gestures/GestureRecorder.h"
#include "tests/support/LogCapture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::Input;
using engine::Vector2;
using engine::gestures::Gesture;
using engine::gestures::GestureRecogniser;
using Strings = std::vector<std::string>;

// Action times are expected as multiples of this, since the harness advances time by one such step
// per frame.
constexpr float kFrame = static_cast<float>(test::Harness::kFrameTime);

class GestureRecogniserTest : public testing::Test, protected GestureRecorder {
  protected:
    static GestureRecogniser& recogniser() { return GestureRecogniser::Current(); }

    // Moves two fingers each frame so that the line from finger 0 to finger 1 has the given
    // length and angle (degrees) about a fixed centre; returns what each frame raised.
    std::vector<std::vector<Entry>> Turn(Vector2 centre,
                                         const std::vector<std::pair<float, float>>& lengthAndAngle) {
        std::vector<std::vector<Entry>> frames;
        for (const auto& [length, angle] : lengthAndAngle) {
            const float radians = angle * engine::Mathf::Deg2Rad;
            // Half the length goes to either side of the centre: length 208 at 0 degrees about
            // (500, 1000) puts the fingers at x 396 and 604. Both move before the frame runs, so
            // the middle never shifts.
            const Vector2 arm = Vector2(std::cos(radians), std::sin(radians)) * (length / 2);
            Input::MoveTouch(0, centre - arm);
            Input::MoveTouch(1, centre + arm);
            frames.push_back(Frame());
        }
        return frames;
    }

    // The member pointer picks the field to add up, so one helper serves both deltaPinch and
    // twistAngle. Without a matching event the sum is 0.
    static float Sum(const std::vector<std::vector<Entry>>& frames, const std::string& name,
                     float Gesture::*value) {
        float sum = 0;
        for (const auto& frame : frames)
            for (const Gesture& gesture : Of(frame, name))
                sum += gesture.*value;
        return sum;
    }
    static int Count(const std::vector<std::vector<Entry>>& frames, const std::string& name) {
        int count = 0;
        for (const auto& frame : frames)
            count += static_cast<int>(Of(frame, name).size());
        return count;
    }
};

// One finger down, a few pixels that start nothing, a swipe, a rest and the lift with a last move.
TEST_F(GestureRecogniserTest, OneFingerTouchAndSwipeInOrder) {
    struct Step {
        std::function<void()> input;
        Strings names;
        std::vector<Vector2> swipeVectors; // of the swipe start, swipe and swipe end entries
    };
    const std::vector<Step> steps = {
        {[] {
             Input::BeginTouch(0, {100, 100});
         },
         {"touch start"},
         {}},
        {[] {
             Input::MoveTouch(0, {105, 100});
         },
         {"touch down"},
         {}},
        {[] {
             // The start is measured from the touch down at (100, 100): this move is only 7
             // pixels, but the total is now 12. The first swipe carries all 12, so the pixels that
             // started nothing are not lost.
             Input::MoveTouch(0, {112, 100});
         },
         {"touch down", "swipe start", "swipe"},
         {{12, 0}, {12, 0}}},
        {[] {
             Input::MoveTouch(0, {112, 130});
         },
         {"touch down", "swipe"},
         {{0, 30}}},
        {[] {}, {"touch down"}, {}},
        {[] {
             // Move and lift share a frame. The last 8 pixels still arrive as a swipe before the
             // end, and the lifting finger raises no touch down. The swipe end gives the whole way
             // from (100, 100) to (120, 130), which is (20, 30).
             Input::MoveTouch(0, {120, 130});
             Input::EndTouch(0);
         },
         {"swipe", "swipe end", "touch up"},
         {{8, 0}, {20, 30}}},
        {[] {}, {}, {}},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // The steps carry no names, so the trace puts the index of the failing one into the
        // message.
        SCOPED_TRACE(i);
        steps[i].input();
        const auto entries = Frame();
        EXPECT_EQ(Names(entries), steps[i].names);
        std::vector<Vector2> vectors;
        for (const Entry& entry : entries) {
            EXPECT_EQ(entry.gesture.touchCount, 1);
            // This one is an ASSERT because the next line reads fingers[0], which must exist. The
            // finger is still listed and counted in the events of the frame in which it lifts.
            ASSERT_EQ(entry.gesture.fingers.size(), 1u);
            EXPECT_EQ(entry.gesture.position, entry.gesture.fingers[0].position);
            if (entry.name.starts_with("swipe")) vectors.push_back(entry.gesture.swipeVector);
        }
        // An exact comparison works because the coordinates are small whole numbers, which floats
        // hold and subtract without rounding.
        EXPECT_EQ(vectors, steps[i].swipeVectors);
    }
}

TEST_F(GestureRecogniserTest, TapsStartNoSwipe) {
    Input::BeginTouch(0, {100, 100});
    Frame();
    Input::MoveTouch(0, {109, 100}); // short of the swipe distance
    EXPECT_EQ(Names(Frame()), Strings{"touch down"});
    Input::EndTouch(0);
    EXPECT_EQ(Names(Frame()), Strings{"touch up"});

    // Down and up within one frame: Input shows only the end.
    Input::BeginTouch(3, {50, 60});
    Input::EndTouch(3);
    const auto entries = Frame();
    // Listeners still get a start for the up, although the touch was never seen held; both are
    // raised in the same frame.
    EXPECT_EQ(Names(entries), (Strings{"touch start", "touch up"}));
    EXPECT_EQ(entries[1].gesture.position, Vector2(50, 60));
}

TEST_F(GestureRecogniserTest, EachFingerHasItsActionTimeAndMovementSinceTheLastEvent) {
    Input::BeginTouch(0, {100, 100});
    EXPECT_FLOAT_EQ(Frame()[0].gesture.fingers[0].actionTime, 0);
    Frame();
    // The new finger and the move of the held one fall into the same frame. Starts are raised
    // before touch downs, so entries[0] belongs to finger 1 and entries[1] to finger 0.
    Input::BeginTouch(1, {500, 500});
    Input::MoveTouch(0, {103, 104});
    auto entries = Frame();
    ASSERT_EQ(Names(entries), (Strings{"touch start", "touch down", "two-finger touch start"}));
    EXPECT_EQ(entries[0].gesture.touchCount, 2);
    EXPECT_FLOAT_EQ(entries[0].gesture.fingers[0].actionTime, 0);
    const engine::gestures::Finger first = entries[1].gesture.fingers[0];
    EXPECT_EQ(first.fingerId, 0);
    // Finger 0 went down two frames ago, while finger 1 shows 0 in the same frame, so the times
    // are kept per finger.
    EXPECT_NEAR(first.actionTime, 2 * kFrame, 1e-5);
    EXPECT_EQ(first.deltaPosition, Vector2(3, 4));

    entries = Frame();
    const auto downs = Of(entries, "touch down");
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_NEAR(downs[0].fingers[0].actionTime, 3 * kFrame, 1e-5);
    // Nothing moved in this frame, so the earlier (3, 4) must not be reported again.
    EXPECT_EQ(downs[0].fingers[0].deltaPosition, Vector2(0, 0));
    EXPECT_NEAR(downs[1].fingers[0].actionTime, kFrame, 1e-5);
    EXPECT_EQ(downs[1].touchCount, 2);
}

TEST_F(GestureRecogniserTest, TwoFingerSwipeThenLiftingOneFingerLeavesAOneFingerTouch) {
    Input::BeginTouch(0, {100, 100});
    Input::BeginTouch(1, {300, 100});
    auto entries = Frame();
    ASSERT_EQ(Names(entries), (Strings{"touch start", "touch start", "two-finger touch start"}));
    // Fingers that land together are counted in one by one: the first start says 1 and the second
    // says 2.
    EXPECT_EQ(entries[0].gesture.touchCount, 1);
    EXPECT_EQ(entries[1].gesture.touchCount, 2);
    EXPECT_EQ(entries[2].gesture.touchCount, 2);
    // A two-finger gesture lies midway between its fingers, here between x 100 and 300.
    EXPECT_EQ(entries[2].gesture.position, Vector2(200, 100));
    ASSERT_EQ(entries[2].gesture.fingers.size(), 2u);

    const auto moveBoth = [](Vector2 by) {
        for (int finger = 0; finger < 2; ++finger)
            Input::MoveTouch(finger, Input::GetTouch(finger).position + by);
    };
    // 6 pixels start nothing and the next 6 make 12, which does. The start and first swipe then
    // carry the full (0, 12), while deltaPosition has only the (0, 6) of the latest frame. Later
    // swipes carry just their own frame's movement.
    moveBoth({0, 6});
    EXPECT_EQ(Names(Frame()), (Strings{"touch down", "touch down"}));
    moveBoth({0, 6});
    entries = Frame();
    ASSERT_EQ(Names(entries),
              (Strings{"touch down", "touch down", "two-finger swipe start", "two-finger swipe"}));
    EXPECT_EQ(entries[2].gesture.swipeVector, Vector2(0, 12));
    EXPECT_EQ(entries[3].gesture.swipeVector, Vector2(0, 12));
    EXPECT_EQ(entries[3].gesture.deltaPosition, Vector2(0, 6));
    moveBoth({0, 3});
    entries = Frame();
    ASSERT_EQ(Names(entries), (Strings{"touch down", "touch down", "two-finger swipe"}));
    EXPECT_EQ(entries[2].gesture.swipeVector, Vector2(0, 3));
    EXPECT_EQ(entries[2].gesture.deltaPosition, Vector2(0, 3));
    EXPECT_EQ(entries[2].gesture.fingers[1].deltaPosition, Vector2(0, 3));
    // The middle follows the fingers: 100 + 6 + 6 + 3 = 115.
    EXPECT_EQ(entries[2].gesture.position, Vector2(200, 115));

    Input::EndTouch(1);
    entries = Frame();
    // The staying finger comes first, then the end of the pair, then the lifted finger. The touch
    // up still counts the finger that is leaving, so the count falls to 1 only in the next frame.
    ASSERT_EQ(Names(entries), (Strings{"touch down", "two-finger touch up", "touch up"}));
    EXPECT_EQ(entries[2].gesture.touchCount, 2);
    EXPECT_EQ(entries[2].gesture.fingers[0].fingerId, 1);
    entries = Frame();
    ASSERT_EQ(Names(entries), Strings{"touch down"});
    EXPECT_EQ(entries[0].gesture.touchCount, 1);

    // The finger left alone swipes from where it was when it became the only one.
    Input::MoveTouch(0, {100, 127});
    // Since its touch down the finger has moved 27 pixels, but the swipe reports only the 12 from
    // y 115 to 127.
    entries = Frame();
    ASSERT_EQ(Names(entries), (Strings{"touch down", "swipe start", "swipe"}));
    EXPECT_EQ(entries[1].gesture.swipeVector, Vector2(0, 12));
    Input::EndTouch(0);
    entries = Frame();
    ASSERT_EQ(Names(entries), (Strings{"swipe end", "touch up"}));
    EXPECT_EQ(entries[0].gesture.swipeVector, Vector2(0, 12));
    EXPECT_EQ(entries[1].gesture.touchCount, 1);
}

TEST_F(GestureRecogniserTest, ASecondFingerEndsTheSwipeAndLiftingBothCountsDownToOne) {
    Input::BeginTouch(0, {100, 100});
    Frame();
    Input::MoveTouch(0, {100, 150});
    Frame();
    Input::BeginTouch(1, {300, 300});
    auto entries = Frame();
    // The running swipe is closed before the pair begins, so the two kinds of gesture do not
    // overlap. Its end carries the total (0, 50) and already counts both fingers.
    ASSERT_EQ(Names(entries), (Strings{"touch start", "touch down", "swipe end", "two-finger touch start"}));
    EXPECT_EQ(entries[2].gesture.swipeVector, Vector2(0, 50));
    EXPECT_EQ(entries[2].gesture.touchCount, 2);

    Input::EndTouch(0);
    Input::EndTouch(1);
    entries = Frame();
    // The pair ends once, before the single touch ups, and these count down from 2 to 1 even
    // though both fingers left in the same frame.
    ASSERT_EQ(Names(entries), (Strings{"two-finger touch up", "touch up", "touch up"}));
    EXPECT_EQ(entries[1].gesture.touchCount, 2);
    EXPECT_EQ(entries[2].gesture.touchCount, 1);
    EXPECT_TRUE(Frame().empty());
}

// Finger line lengths and angles frame by frame about one centre, from a start of 200 px at 0°.
TEST_F(GestureRecogniserTest, PinchAndTwistEachFollowTheirOwnChange) {
    struct Case {
        const char* what;
        std::vector<std::pair<float, float>> frames;
        // The first value and the sum are kept apart because the first event carries all the
        // change built up before it. A sum alone would not show whether that came at once or was
        // spread over later frames.
        float firstPinch, pinchSum; // 0: no pinch
        float firstTwist, twistSum; // 0: no twist
    };
    // In "spread" 8 pixels raise nothing, 16 start the pinch with 16 and the last frame adds 8,
    // which makes 24. In "anticlockwise" 3 degrees raise nothing, 6 start the twist with 6 and two
    // frames of 3 follow, which makes 12. Narrowing and clockwise turns are negative.
    const std::vector<Case> cases = {
        {"spread", {{208, 0}, {216, 0}, {224, 0}}, 16, 24, 0, 0},
        {"narrow", {{194, 0}, {188, 0}, {170, 0}}, -12, -30, 0, 0},
        {"anticlockwise", {{200, 3}, {200, 6}, {200, 9}, {200, 12}}, 0, 0, 6, 12},
        {"clockwise", {{200, -4}, {200, -8}, {200, -10}}, 0, 0, -8, -10},
        {"a small wobble starts neither", {{204, 2}, {200, 0}, {206, -2}}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Input::BeginTouch(0, {400, 1000});
        Input::BeginTouch(1, {600, 1000});
        Frame();
        const auto frames = Turn({500, 1000}, c.frames);
        std::vector<Gesture> pinches, twists;
        for (const auto& frame : frames) {
            for (const Gesture& g : Of(frame, "pinch"))
                pinches.push_back(g);
            for (const Gesture& g : Of(frame, "twist"))
                twists.push_back(g);
        }
        // A 0 in the case means that no such event may come at all, not that one may come with the
        // value 0.
        EXPECT_EQ(pinches.empty(), c.firstPinch == 0);
        EXPECT_EQ(twists.empty(), c.firstTwist == 0);
        if (!pinches.empty()) {
            EXPECT_NEAR(pinches[0].deltaPinch, c.firstPinch, 1e-3);
        }
        if (!twists.empty()) {
            EXPECT_NEAR(twists[0].twistAngle, c.firstTwist, 1e-3);
        }
        EXPECT_NEAR(Sum(frames, "pinch", &Gesture::deltaPinch), c.pinchSum, 1e-3);
        EXPECT_NEAR(Sum(frames, "twist", &Gesture::twistAngle), c.twistSum, 1e-3);
        // Single fingers travel far enough for a swipe, about 21 pixels at 12 degrees on a 100
        // pixel arm, yet none may start as their middle stays in place.
        EXPECT_EQ(Count(frames, "two-finger swipe start") + Count(frames, "swipe start"), 0);
        // Lifting both and running a frame ends the gesture, so the next case measures from its
        // own start.
        Input::EndTouch(0);
        Input::EndTouch(1);
        Frame();
    }
}

TEST_F(GestureRecogniserTest, OneFingerStretchingFromTheOtherIsAPinchNotASwipe) {
    Input::BeginTouch(0, {400, 1000});
    Input::BeginTouch(1, {600, 1000});
    Frame();
    std::vector<std::vector<Entry>> frames;
    // The middle of the pair shifts by 6 and then 12 pixels, as far as a two-finger swipe needs
    // elsewhere in these tests. The distance has already grown by 12 in the first frame, so the
    // pinch comes first and keeps the swipe out.
    for (float x : {612.0f, 624.0f}) {
        Input::MoveTouch(1, {x, 1000});
        frames.push_back(Frame());
    }
    EXPECT_EQ(Count(frames, "two-finger swipe"), 0);
    EXPECT_FLOAT_EQ(Sum(frames, "pinch", &Gesture::deltaPinch), 24);
}

TEST_F(GestureRecogniserTest, TheTwistSwitchStopsTwistsAndAFreshTurnStartsThemAgain) {
    Input::BeginTouch(0, {400, 1000});
    Input::BeginTouch(1, {600, 1000});
    Frame();
    // The way a listener turns twists off once a two-finger swipe begins.
    recogniser().twoFingerSwipeStart.Add(
        [](const Gesture&) { GestureRecogniser::Current().SetTwistEnabled(false); });
    recogniser().SetTwistEnabled(false);
    EXPECT_FALSE(recogniser().twistEnabled());
    EXPECT_EQ(Count(Turn({500, 1000}, {{200, 6}, {200, 12}}), "twist"), 0);
    // Turning is measured from the angle at which the switch came on, 12 degrees. At 15 that is
    // only 3; at 18 it is 6 and the twist starts, and 20 adds 2, giving the sum of 8. The 12
    // degrees turned while it was off never appear.
    recogniser().SetTwistEnabled(true);
    auto frames = Turn({500, 1000}, {{200, 15}});
    EXPECT_EQ(Count(frames, "twist"), 0); // 3 degrees since it came on
    frames = Turn({500, 1000}, {{200, 18}, {200, 20}});
    EXPECT_NEAR(Sum(frames, "twist", &Gesture::twistAngle), 8, 1e-3);

    // Both fingers move by the same amount, so neither their distance nor their angle changes and
    // only a swipe can start.
    for (int finger = 0; finger < 2; ++finger)
        Input::MoveTouch(finger, Input::GetTouch(finger).position + Vector2(0, 20));
    EXPECT_EQ(Count({Frame()}, "two-finger swipe start"), 1);
    EXPECT_FALSE(recogniser().twistEnabled());
    // The centre is 20 pixels higher to match the move just made. Turning from 20 to 40 degrees
    // would be ample for a twist, so the silence comes from the switch.
    EXPECT_EQ(Count(Turn({500, 1020}, {{200, 30}, {200, 40}}), "twist"), 0);
}

TEST_F(GestureRecogniserTest, OverGuiDetectionMarksFingersThatTouchedDownOnTheUi) {
    engine::Screen::SetSize(1024, 2048); // half a pixel per canvas unit
    engine::SceneObject* canvas = engine::SceneObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::SceneObject* button = engine::SceneObject::Create("Button");
    button->transform()->SetParent(canvas->transform(), false);
    engine::RectTransform::Of(*button).SetSizeDelta({200, 200}); // screen 462 .. 562, 974 .. 1074
    button->AddComponent<engine::Image>();
    const Vector2 onUi{512, 1024}, offUi{100, 100};

    struct Case {
        bool detection;
        Vector2 at;
        bool over;
    };
    // The first case touches the element with detection off and must stay unmarked, so the mark
    // depends on the setting as well as on the place.
    for (const Case& c : {Case{false, onUi, false}, Case{true, onUi, true}, Case{true, offUi, false}}) {
        SCOPED_TRACE(c.detection);
        recogniser().SetOverGuiDetection(c.detection);
        EXPECT_EQ(recogniser().overGuiDetection(), c.detection);
        std::vector<Entry> all;
        // Frame clears the recorder's list each time, so the entries of the three frames are
        // gathered here.
        const auto frame = [&] {
            for (const Entry& entry : Frame())
                all.push_back(entry);
        };
        Input::BeginTouch(0, c.at);
        frame();
        Input::MoveTouch(0, c.at + Vector2(300, 0)); // leaving the element changes nothing
        frame();
        Input::EndTouch(0);
        frame();
        ASSERT_EQ(Names(all),
                  (Strings{"touch start", "touch down", "swipe start", "swipe", "swipe end", "touch up"}));
        for (const Entry& entry : all)
            EXPECT_EQ(entry.gesture.isOverGui, c.over) << entry.name;
    }

    // Either finger of a pair on the UI marks the two-finger gestures.
    Input::BeginTouch(0, offUi);
    // Detection is still on from the last case above. Only the second finger is over the button,
    // so the starts differ and the pair takes its mark from either one.
    Input::BeginTouch(1, onUi);
    const auto entries = Frame();
    ASSERT_EQ(Names(entries), (Strings{"touch start", "touch start", "two-finger touch start"}));
    EXPECT_FALSE(entries[0].gesture.isOverGui);
    EXPECT_TRUE(entries[1].gesture.isOverGui);
    EXPECT_TRUE(entries[2].gesture.isOverGui);
}

TEST_F(GestureRecogniserTest, AThrowingListenerIsLoggedAndTheOthersGoOn) {
    test::LogCapture log;
    // Added after the recorder's own listener on the same event, so the throw comes once the entry
    // is already kept.
    recogniser().touchStart.Add([](const Gesture&) { throw std::runtime_error("boom"); });
    Input::BeginTouch(0, {10, 10});
    EXPECT_EQ(Names(Frame()), Strings{"touch start"}); // the recorder listens first
    EXPECT_TRUE(log.contains("gesture touch start listener failed: boom"));
    // The failure must not upset the tracking of the finger: its lift still raises a touch up.
    Input::EndTouch(0);
    EXPECT_EQ(Names(Frame()), Strings{"touch up"});
}

// A fixed step sees the release frame's touches before the touch up, and Update sees the events.
class FrameProbe : public engine::Component {
  public:
    // Must point to a living vector whenever a frame runs, because the hooks use it unchecked. The
    // test sets it before adding the component and clears it at the end, as the vector is local.
    static inline std::vector<std::string>* log = nullptr;

  protected:
    void FixedUpdate() override {
        if (engine::Pointer::up()) log->push_back("fixed step sees the release");
    }
    void Update() override { log->push_back("update"); }
};

TEST(GestureFrame, GesturesComeAfterTheFixedStepsAndBeforeUpdate) {
    test::Harness harness;
    std::vector<std::string> log;
    FrameProbe::log = &log;
    engine::SceneObject::Create("probe")->AddComponent<FrameProbe>();
    GestureRecogniser::Current().touchUp.Add([&](const Gesture&) { log.push_back("touch up"); });
    Input::BeginTouch(0, {10, 10});
    harness.Frame();
    // Drops what the touch-down frame logged, so that only the release frame is compared.
    log.clear();
    Input::EndTouch(0);
    harness.Frame();
    // Merging only neighbouring repeats keeps the order visible: a fixed step after the touch up
    // would remain as an extra entry.
    log.erase(std::unique(log.begin(), log.end()), log.end()); // a frame may take several fixed steps
    EXPECT_EQ(log, (Strings{"fixed step sees the release", "touch up", "update"}));
    FrameProbe::log = nullptr;
}

TEST(GestureRuns, EachRunStartsClean) {
    {
        GestureRecorder first;
        auto& g = GestureRecogniser::Current();
        g.SetTwistEnabled(false);
        g.SetOverGuiDetection(true);
        // Two fingers are left down and one moves before the block ends, so the first run stops in
        // mid-gesture with its switches and listeners changed.
        Input::BeginTouch(0, {10, 10});
        Input::BeginTouch(1, {90, 10});
        first.Frame();
        Input::MoveTouch(0, {10, 60});
        first.Frame();
    }
    test::Harness second;
    auto& g = GestureRecogniser::Current();
    EXPECT_TRUE(g.touchStart.empty());
    EXPECT_TRUE(g.twoFingerTouchUp.empty());
    EXPECT_TRUE(g.twistEnabled());
    EXPECT_FALSE(g.overGuiDetection());
    // Both listeners fill one list, so a late end of the first run's finger pair would make it
    // longer than the one expected start. The count of 1 and the action time of 0 show that the
    // old finger 0 is forgotten too.
    std::vector<Gesture> seen;
    g.touchStart.Add([&](const Gesture& gesture) { seen.push_back(gesture); });
    g.twoFingerTouchUp.Add([&](const Gesture& gesture) { seen.push_back(gesture); });
    Input::BeginTouch(0, {10, 10});
    second.Frame();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].touchCount, 1);
    EXPECT_FLOAT_EQ(seen[0].fingers[0].actionTime, 0);
}

} // namespace
