/*
 * Turns mouse buttons and wheel into touches 0 and 1 while also passing the plain mouse events to
 * Input. A drag with button 0 drives the fingers directly from Press, Move and Release, whereas
 * wheel steps are only gathered and then played out by Frame over several calls. Both use the same
 * finger numbers, so a press ends a running wheel gesture and wheel steps during a drag reach only
 * the scroll axis.
 */
#include "engine/platform/MouseTouches.h"

#include "engine/math/Mathf.h"
#include "engine/platform/Input.h"

#include <algorithm>
#include <cmath>

namespace engine {

void MouseTouches::Press(int button, Vector2 position, Modifiers modifiers) {
    Input::MoveMouse(position);
    pointer_ = position;
    Input::SetMouseButton(button, true);
    if (button != 0 || mode_ != Mode::None) return;
    if (wheelDown_) EndWheel();
    pendingSteps_ = 0;
    wheel_ = WheelMode::None;
    mode_ = modifiers.control ? Mode::Pinch : modifiers.shift ? Mode::Swipe : Mode::OneFinger;
    // Set before SecondFinger is called, which reads it for a pinch. Both of its formulas then
    // start the second finger fingerGap to the left of the pointer.
    centre_ = position - Vector2(fingerGap / 2, 0);
    Input::BeginTouch(0, position);
    if (TwoFingers()) Input::BeginTouch(1, SecondFinger());
}

void MouseTouches::Release(int button, Vector2 position) {
    // Brings the fingers to the release point first, since Input ignores moves of an ended touch.
    Move(position);
    Input::SetMouseButton(button, false);
    if (button != 0 || mode_ == Mode::None) return;
    Input::EndTouch(0);
    if (TwoFingers()) Input::EndTouch(1);
    mode_ = Mode::None;
}

void MouseTouches::Move(Vector2 position) {
    Input::MoveMouse(position);
    pointer_ = position;
    if (mode_ == Mode::None) return;
    Input::MoveTouch(0, position);
    if (TwoFingers()) Input::MoveTouch(1, SecondFinger());
}

void MouseTouches::Wheel(float steps, Modifiers modifiers) {
    Input::Scroll(steps);
    if (mode_ != Mode::None) return;
    // The first step picks the gesture; changing the modifier has no effect until it ends.
    if (wheel_ == WheelMode::None) wheel_ = modifiers.control ? WheelMode::Twist : WheelMode::Pinch;
    pendingSteps_ += steps;
}

void MouseTouches::Frame() {
    if (mode_ != Mode::None || wheel_ == WheelMode::None) return;
    if (!wheelDown_) {
        // The fingers go down first: a gesture needs them down before it sees them move.
        wheelDown_ = true;
        wheelCentre_ = pointer_;
        wheelRadius_ = fingerGap / 2;
        wheelAngle_ = 0;
        Input::BeginTouch(0, wheelCentre_ + Vector2(wheelRadius_, 0));
        Input::BeginTouch(1, wheelCentre_ - Vector2(wheelRadius_, 0));
        // The gathered steps wait for the next call. Input::EndFrame has to run in between, or the
        // touches are still Began and their movement gives no delta.
        return;
    }
    // A call without new steps lifts the fingers, so one wheel notch takes three calls: down,
    // move, up.
    if (pendingSteps_ == 0) {
        EndWheel();
        return;
    }
    if (wheel_ == WheelMode::Pinch)
        wheelRadius_ = std::max(1.0f, wheelRadius_ + pendingSteps_ * pinchPerStep);
    else
        wheelAngle_ += pendingSteps_ * twistPerStep;
    pendingSteps_ = 0;
    MoveWheelFingers();
}

void MouseTouches::Cancel() {
    for (int button = 0; button < 3; ++button)
        Input::SetMouseButton(button, false);
    if (mode_ != Mode::None || wheelDown_) {
        Input::CancelTouch(0);
        if (TwoFingers() || wheelDown_) Input::CancelTouch(1);
    }
    mode_ = Mode::None;
    wheel_ = WheelMode::None;
    wheelDown_ = false;
    pendingSteps_ = 0;
}

Vector2 MouseTouches::SecondFinger() const {
    // In a pinch the second finger mirrors the pointer about the centre: centre x 100 and pointer
    // x 130 give 70. In a swipe it keeps a fixed distance.
    return mode_ == Mode::Pinch ? centre_ * 2 - pointer_ : pointer_ - Vector2(fingerGap, 0);
}

void MouseTouches::MoveWheelFingers() {
    const float radians = wheelAngle_ * Mathf::Deg2Rad;
    const Vector2 arm(wheelRadius_ * std::cos(radians), wheelRadius_ * std::sin(radians));
    Input::MoveTouch(0, wheelCentre_ + arm);
    Input::MoveTouch(1, wheelCentre_ - arm);
}

void MouseTouches::EndWheel() {
    Input::EndTouch(0);
    Input::EndTouch(1);
    wheel_ = WheelMode::None;
    wheelDown_ = false;
    pendingSteps_ = 0;
}

} // namespace engine
