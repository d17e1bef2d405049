#pragma once

#include "engine/math/Vector2.h"

namespace engine {

// Modifier keys held with the mouse.
struct Modifiers {
    bool control = false;
    bool shift = false;
};

// A touch screen made of a mouse: feeds Input with the mouse itself and with the touches it stands
// for. Positions are screen pixels, origin at the bottom left.
// - The left button is one finger at the pointer.
// - Ctrl held at the press: a second finger mirrors the pointer about a centre fingerGap / 2 left
//   of the press, so dragging away from or towards the centre pinches and circling it twists.
// - Shift held at the press: a second finger follows fingerGap to the left of the pointer, so a
//   drag is a two-finger swipe.
// - The wheel pinches two fingers about the pointer (up spreads them); with Ctrl it twists them
//   (up turns anticlockwise). The fingers go down in the frame of the first wheel step, move in
//   the frames after it while the wheel turns, and lift in the first frame without a step.
// While the left button holds fingers down, the wheel moves no fingers.
class MouseTouches {
  public:
    static constexpr float fingerGap = 200;   // pixels between the two fingers at their start
    static constexpr float pinchPerStep = 20; // pixels each wheel finger moves per step
    static constexpr float twistPerStep = 10; // degrees per wheel step

    // Buttons 0 left, 1 right, 2 middle.
    void Press(int button, Vector2 position, Modifiers modifiers);
    void Release(int button, Vector2 position);
    void Move(Vector2 position);
    void Wheel(float steps, Modifiers modifiers);
    // Once per frame, after the frame's events and before the frame runs.
    void Frame();
    // Lifts every finger, as when the window loses the mouse.
    void Cancel();

  private:
    enum class Mode { None, OneFinger, Pinch, Swipe };
    enum class WheelMode { None, Pinch, Twist };

    Vector2 SecondFinger() const;
    bool TwoFingers() const { return mode_ == Mode::Pinch || mode_ == Mode::Swipe; }
    void MoveWheelFingers();
    void EndWheel();

    Vector2 pointer_;
    Mode mode_ = Mode::None;
    Vector2 centre_; // Pinch: the point the second finger mirrors about
    WheelMode wheel_ = WheelMode::None;
    bool wheelDown_ = false; // the wheel's fingers are down
    float pendingSteps_ = 0;
    Vector2 wheelCentre_;
    float wheelRadius_ = 0;
    float wheelAngle_ = 0; // degrees
};

} // namespace engine
