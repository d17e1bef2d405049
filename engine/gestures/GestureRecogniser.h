#pragma once

#include "engine/core/Event.h"
#include "engine/math/Vector2.h"

#include <vector>

namespace engine {
class RunContext;
}

namespace engine::gestures {

// One finger as a gesture reports it. Pixels, origin at the bottom left.
struct Finger {
    int fingerId = 0;
    Vector2 position;
    // Movement since the last event: every finger on the screen takes part in an event each frame
    // (touch start, down or up), so this is its movement since the previous frame.
    Vector2 deltaPosition;
    float actionTime = 0;   // seconds since it touched down
    bool isOverGui = false; // it touched down over a UI element (only while over-UI detection is on)
};

struct Gesture {
    // Fingers on the screen as the event is raised: a finger counts from its touch start to its
    // touch up, so when several fingers lift in one frame their touch ups count down to 1.
    int touchCount = 0;
    // The finger of a touch or one-finger event; the two fingers of a two-finger event.
    std::vector<Finger> fingers;
    Vector2 position;      // the finger, or the midpoint of the two
    Vector2 deltaPosition; // movement of that point since the previous frame
    // Swipes: at the start, the travel that started it; then the movement since the previous swipe
    // event; at a one-finger swipe end, the whole travel. The swipe vectors of a swipe up to its end
    // add up to the finger's travel.
    Vector2 swipeVector;
    // Twist: turn since the previous twist event, degrees, anticlockwise on the screen positive. The
    // first twist event carries the whole turn that started it.
    float twistAngle = 0;
    // Pinch: change of the fingers' distance since the previous pinch event, pixels, spreading
    // positive. The first pinch event carries the whole change that started it.
    float deltaPinch = 0;
    // The gesture's finger, or either finger of the two, touched down over a UI element (only while
    // over-UI detection is on).
    bool isOverGui = false;
};

// Recognises gestures in the touches of Input. The frame loop steps it once per frame, after the
// fixed steps and before Update, so that a fixed step sees a release before the touch up that ends
// its gesture. The desktop window's mouse reaches it as touches (MouseTouches).
//
// Events of one frame, in this order:
// 1. touch start for each finger that touched down;
// 2. touch down for each finger held since an earlier frame;
// 3. with exactly one finger on the screen: swipe start and swipe once it has travelled
//    swipeStartDistance from where it became the only finger, then swipe in every frame it moves;
//    swipe end when it lifts. A second finger touching ends the swipe (swipe end) before step 4;
// 4. with two or more fingers, for the first two: two-finger touch start when they become a pair
//    (their movements count from there). Then in each frame they move: when both move the same way
//    (less than 90 degrees apart), a swipe step: two-finger swipe start and two-finger swipe once
//    the midpoint has travelled swipeStartDistance in such steps, then two-finger swipe. Otherwise a
//    pinch and twist step: pinch once the finger distance has changed by pinchStartDistance in such
//    steps, then pinch with every change; then, while twist recognition is on, twist once the
//    finger line has turned by twistStartAngle, then twist with every turn. A circling twist keeps
//    the distance and a straight pinch the angle, so each crosses its own threshold only;
// 5. two-finger touch up when a finger of the pair lifts; touch up for each finger that lifted.
// Movement in a finger's lift frame is reported before its end. Listeners may change
// subscriptions and switches during a raise; what a listener throws is logged and the frame goes
// on. One per run: a new run starts with no listeners, no fingers and the switches at their
// defaults.
class GestureRecogniser {
  public:
    // Past the jitter of a resting finger, yet small enough that a drag answers at once: a swipe
    // starts after the travel of a UI drag.
    static constexpr float swipeStartDistance = 10; // pixels
    static constexpr float pinchStartDistance = 10; // pixels of change in the finger distance
    static constexpr float twistStartAngle = 5;     // degrees, about 9 px of arc for fingers 200 px apart

    static GestureRecogniser& Current();

    Event<const Gesture&> touchStart;
    Event<const Gesture&> touchDown; // each frame while held
    Event<const Gesture&> touchUp;
    Event<const Gesture&> swipeStart;
    Event<const Gesture&> swipe;
    Event<const Gesture&> swipeEnd;
    Event<const Gesture&> twoFingerTouchStart;
    Event<const Gesture&> twoFingerTouchUp;
    Event<const Gesture&> twoFingerSwipeStart;
    Event<const Gesture&> twoFingerSwipe;
    Event<const Gesture&> twist;
    Event<const Gesture&> pinch;

    // Off: no twist events; turning it on again needs a fresh twistStartAngle before the next one.
    bool twistEnabled() const { return twistEnabled_; }
    void SetTwistEnabled(bool enabled);
    // On: a finger touching down asks the UI raycast whether it is over an element. Off by default.
    bool overGuiDetection() const { return overGuiDetection_; }
    void SetOverGuiDetection(bool on) { overGuiDetection_ = on; }

    // One frame of events; the frame loop calls it.
    void Step();

  private:
    friend class engine::RunContext;
    GestureRecogniser() = default;

    struct Track {
        Finger finger;
        float downTime = 0;
        bool lifting = false;
    };
    struct Pair {
        int first = -1, second = -1; // finger ids
        Vector2 swipeTravel;
        float pinchTravel = 0, twistTravel = 0;
        bool swiping = false, pinching = false, twisting = false;
    };

    void ReadTouches();
    void StepOneFinger();
    void StepTwoFingers();
    void EndGestures();
    Gesture Of(const Track& track, int touchCount) const;
    Gesture Of(const Track& first, const Track& second) const;
    Track* Find(int fingerId);
    void Raise(const Event<const Gesture&>& event, const Gesture& gesture, const char* name) const;

    std::vector<Track> tracks_; // in the order they touched down
    std::vector<int> started_;  // finger ids that touched down this frame
    // The only finger on the screen and its swipe.
    int solo_ = -1;
    Vector2 soloOrigin_;
    Vector2 soloLast_;
    bool soloSwiping_ = false;
    Pair pair_;
    bool twistEnabled_ = true;
    bool overGuiDetection_ = false;
};

} // namespace engine::gestures
