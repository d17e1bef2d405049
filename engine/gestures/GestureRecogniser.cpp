/*
 * Turns the touches of Input into gesture events, one Step per frame. ReadTouches updates tracks_
 * but leaves lifted fingers in it, marked as lifting, so the one-finger and two-finger steps still
 * see their last movement; EndGestures then reports the lifts and removes them. Swipe, pinch and
 * twist progress is carried between frames in the solo and pair state. That state names fingers by
 * id rather than by pointer, because tracks_ grows and shrinks.
 */
#include "engine/gestures/GestureRecogniser.h"

#include "engine/core/Debug.h"
#include "engine/core/RunContext.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

namespace engine::gestures {
namespace {

// A two-finger measure that starts once its travel reaches the threshold: the starting event
// carries the whole travel, later ones the change.
float StartedChange(bool& started, float& travel, float change, float threshold) {
    // With a threshold of 10, changes of 6, 5 and 2 return 6, 11 and 2, and the measure starts at
    // the second. Before the start the result is the travel so far, so callers must check started
    // before they raise an event.
    if (started) return change;
    travel += change;
    started = std::abs(travel) >= threshold;
    return travel;
}

bool Ending(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

// Signed turn from one finger line to the next, degrees, anticlockwise positive; 0 when either is
// zero.
float Turn(Vector2 from, Vector2 to) {
    // The cross product gives the sine part and the dot product the cosine part: from (1, 0) to
    // (0, 1) they are 1 and 0, which makes 90 degrees.
    const float cross = from.x * to.y - from.y * to.x;
    return std::atan2(cross, Vector2::Dot(from, to)) * Mathf::Rad2Deg;
}

} // namespace

GestureRecogniser& GestureRecogniser::Current() {
    return RunContext::Get<GestureRecogniser>();
}

void GestureRecogniser::SetTwistEnabled(bool enabled) {
    twistEnabled_ = enabled;
    // This happens even when the value does not change, so setting true again interrupts a running
    // twist until a new threshold is crossed.
    pair_.twisting = false;
    pair_.twistTravel = 0;
}

void GestureRecogniser::Step() {
    ReadTouches();
    // Counting begins with the fingers held from before. With one held and two new, the touch
    // starts report 2 and 3, and the touch down that follows reports 3.
    int count = static_cast<int>(tracks_.size() - started_.size());
    for (int id : started_)
        Raise(touchStart, Of(*Find(id), ++count), "touch start");
    for (const Track& track : tracks_)
        if (!track.lifting &&
            std::find(started_.begin(), started_.end(), track.finger.fingerId) == started_.end())
            Raise(touchDown, Of(track, count), "touch down");
    StepOneFinger();
    StepTwoFingers();
    EndGestures();
}

void GestureRecogniser::ReadTouches() {
    started_.clear();
    std::vector<int> seen;
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch touch = Input::GetTouch(i);
        seen.push_back(touch.fingerId);
        if (Track* track = Find(touch.fingerId)) {
            // A finger that touched down again within the frame lifted first; its new touch is
            // taken up in the next frame, when it is no longer new to Input.
            const bool again = touch.phase == TouchPhase::Began;
            // Movement is taken from the position stored last frame. For a finger that touched
            // again, the old position is kept with no movement, so the old touch ends where it was
            // last seen and not at the new spot.
            track->finger.deltaPosition = again ? Vector2{} : touch.position - track->finger.position;
            if (!again) track->finger.position = touch.position;
            track->lifting = again || Ending(touch.phase);
            continue;
        }
        Track track;
        track.finger.fingerId = touch.fingerId;
        track.finger.position = touch.position;
        // Sampled once at touch down and kept for the life of the touch, so dragging onto or off
        // an element does not change it. The raycast is skipped while detection is off.
        track.finger.isOverGui = overGuiDetection_ && !EventSystem::RaycastAll(touch.position).empty();
        track.downTime = Time::time();
        track.lifting = Ending(touch.phase);
        tracks_.push_back(track);
        // Recorded whatever the phase is: being untracked is what makes a finger new. This is how
        // a repeated touch is picked up one frame late.
        started_.push_back(touch.fingerId);
    }
    const float now = Time::time();
    for (Track& track : tracks_) {
        if (std::find(seen.begin(), seen.end(), track.finger.fingerId) == seen.end()) {
            track.lifting = true; // gone from Input without an end, as after Input::Reset
            track.finger.deltaPosition = {};
        }
        track.finger.actionTime = now - track.downTime;
    }
}

void GestureRecogniser::StepOneFinger() {
    // Lifted fingers are still counted here, so a finger left over from a pair becomes the only
    // one in the frame after the other lifts.
    if (tracks_.size() != 1) {
        // A second finger ends the swipe before the two-finger gestures begin.
        if (const Track* track = Find(solo_); track && soloSwiping_) {
            // The newcomer is already tracked, so this swipe end reports two or more touches.
            Gesture gesture = Of(*track, static_cast<int>(tracks_.size()));
            gesture.swipeVector = track->finger.position - soloOrigin_;
            Raise(swipeEnd, gesture, "swipe end");
        }
        solo_ = -1;
        soloSwiping_ = false;
        return;
    }
    const Track& track = tracks_.front();
    const Vector2 position = track.finger.position;
    if (solo_ != track.finger.fingerId) {
        solo_ = track.finger.fingerId;
        // Stepping back by this frame's movement makes that movement count towards the swipe: a
        // finger now at x = 105 after moving 5 starts from 100.
        soloOrigin_ = soloLast_ = position - track.finger.deltaPosition;
        soloSwiping_ = false;
    }
    Gesture gesture = Of(track, 1);
    // From an origin of x = 100, positions 106, 112 and 115 give no event, then a start and a
    // swipe both carrying 12, then a swipe of 3. Lifting there ends the swipe with 15.
    if (!soloSwiping_ && Vector2::Distance(position, soloOrigin_) >= swipeStartDistance) {
        soloSwiping_ = true;
        gesture.swipeVector = position - soloOrigin_;
        Raise(swipeStart, gesture, "swipe start");
        Raise(swipe, gesture, "swipe");
    } else if (soloSwiping_ && position != soloLast_) {
        gesture.swipeVector = position - soloLast_;
        Raise(swipe, gesture, "swipe");
    }
    soloLast_ = position;
    // Comes after the swipe events, so movement in the lift frame is reported first. A finger that
    // lifts short of the threshold raises no swipe event at all.
    if (track.lifting && soloSwiping_) {
        gesture.swipeVector = position - soloOrigin_;
        Raise(swipeEnd, gesture, "swipe end");
    }
}

void GestureRecogniser::StepTwoFingers() {
    if (tracks_.size() < 2) return;
    if (pair_.first < 0) {
        // A fresh Pair clears travel and started flags together. Further fingers do not join the
        // pair, and when it breaks with two others still down, those form a new one in the next
        // frame.
        pair_ = Pair{};
        pair_.first = tracks_[0].finger.fingerId;
        pair_.second = tracks_[1].finger.fingerId;
        Raise(twoFingerTouchStart, Of(tracks_[0], tracks_[1]), "two-finger touch start");
        return; // where the fingers are now is where their gestures start from
    }
    // Both lookups succeed because EndGestures drops the pair in the same frame in which one of
    // its fingers is removed.
    const Track& first = *Find(pair_.first);
    const Track& second = *Find(pair_.second);
    const Vector2 d0 = first.finger.deltaPosition;
    const Vector2 d1 = second.finger.deltaPosition;
    if (d0 == Vector2{} && d1 == Vector2{}) return;
    Gesture gesture = Of(first, second);
    // A finger at rest gives a dot product of 0, so moving one finger around a still one counts as
    // pinch and twist, not as a swipe.
    if (Vector2::Dot(d0, d1) > 0) {
        const Vector2 step = (d0 + d1) / 2;
        if (pair_.swiping) {
            gesture.swipeVector = step;
            Raise(twoFingerSwipe, gesture, "two-finger swipe");
            return;
        }
        // Only steps in which both fingers move the same way add up here; pinch steps in between
        // neither add to the travel nor clear it. Once set, swiping holds until the pair ends.
        pair_.swipeTravel += step;
        if (pair_.swipeTravel.magnitude() < swipeStartDistance) return;
        pair_.swiping = true;
        gesture.swipeVector = pair_.swipeTravel;
        Raise(twoFingerSwipeStart, gesture, "two-finger swipe start");
        Raise(twoFingerSwipe, gesture, "two-finger swipe");
        return;
    }
    const Vector2 line = second.finger.position - first.finger.position;
    // Undoes both movements to get the line of the previous frame. Fingers 210 px apart that moved
    // 5 px each away from one another were 200 apart, a stretch of 10, which is enough to start a
    // pinch.
    const Vector2 lastLine = line - d1 + d0;
    const float stretch = line.magnitude() - lastLine.magnitude();
    gesture.deltaPinch = StartedChange(pair_.pinching, pair_.pinchTravel, stretch, pinchStartDistance);
    if (pair_.pinching && gesture.deltaPinch != 0) Raise(pinch, gesture, "pinch");
    // Tested after the pinch event, so a pinch listener that turns twist off is obeyed in the same
    // frame.
    if (!twistEnabled_) return;
    const float turn = Turn(lastLine, line);
    gesture.twistAngle = StartedChange(pair_.twisting, pair_.twistTravel, turn, twistStartAngle);
    if (pair_.twisting && gesture.twistAngle != 0) Raise(twist, gesture, "twist");
}

void GestureRecogniser::EndGestures() {
    if (pair_.first >= 0) {
        const Track& first = *Find(pair_.first);
        const Track& second = *Find(pair_.second);
        // One lifted finger is enough to end the pair. It is reported while both tracks still
        // exist, because the event carries both fingers.
        if (first.lifting || second.lifting) {
            Raise(twoFingerTouchUp, Of(first, second), "two-finger touch up");
            pair_ = Pair{};
        }
    }
    // Each touch up still counts its own finger: when two of three lift together, they report 3
    // and 2.
    int count = static_cast<int>(tracks_.size());
    for (const Track& track : tracks_)
        if (track.lifting) Raise(touchUp, Of(track, count--), "touch up");
    std::erase_if(tracks_, [](const Track& track) { return track.lifting; });
    // Forgetting a finger that is gone keeps a later touch with the same id from continuing its
    // swipe from the old origin.
    if (!Find(solo_)) {
        solo_ = -1;
        soloSwiping_ = false;
    }
}

Gesture GestureRecogniser::Of(const Track& track, int touchCount) const {
    Gesture gesture;
    // Passed in because the count changes from one event to the next within a frame, while tracks_
    // holds the starting and lifting fingers all at once.
    gesture.touchCount = touchCount;
    gesture.fingers = {track.finger};
    gesture.position = track.finger.position;
    gesture.deltaPosition = track.finger.deltaPosition;
    gesture.isOverGui = track.finger.isOverGui;
    return gesture;
}

Gesture GestureRecogniser::Of(const Track& first, const Track& second) const {
    Gesture gesture;
    gesture.touchCount = static_cast<int>(tracks_.size());
    gesture.fingers = {first.finger, second.finger};
    gesture.position = (first.finger.position + second.finger.position) / 2;
    gesture.deltaPosition = (first.finger.deltaPosition + second.finger.deltaPosition) / 2;
    gesture.isOverGui = first.finger.isOverGui || second.finger.isOverGui;
    return gesture;
}

GestureRecogniser::Track* GestureRecogniser::Find(int fingerId) {
    auto found = std::find_if(tracks_.begin(), tracks_.end(),
                              [fingerId](const Track& track) { return track.finger.fingerId == fingerId; });
    // The pointer is good only until tracks_ next changes, as adding or erasing a track can move
    // the others.
    return found == tracks_.end() ? nullptr : &*found;
}

void GestureRecogniser::Raise(const Event<const Gesture&>& event, const Gesture& gesture,
                              const char* name) const {
    // An exception let through here would leave Step before EndGestures, and lifted fingers would
    // stay tracked into the next frame.
    try {
        event.Raise(gesture);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("gesture ") + name + " listener failed: " + e.what());
    } catch (...) {
        Debug::LogError(std::string("gesture ") + name + " listener failed");
    }
}

} // namespace engine::gestures
