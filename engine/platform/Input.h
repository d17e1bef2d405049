#pragma once

#include "engine/math/Vector2.h"

#include <string_view>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;      // pixels, origin at the bottom left
    Vector2 deltaPosition; // movement since the last frame
};

// Only the keys the system reads.
enum class KeyCode { Escape, Return, LeftArrow, RightArrow, H, K, L, W };

// The input state of the current frame. The desktop host or a test feeds it; the runtime calls
// EndFrame once per frame, which ends the frame's edges (Down/Up, Began/Ended, axis movement).
// Main thread only.
class Input {
  public:
    static int touchCount();
    // Fails with std::out_of_range outside 0 .. touchCount() - 1.
    static Touch GetTouch(int index);

    // Buttons 0 left, 1 right, 2 middle; any other number is never held.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();

    // "Mouse X" and "Mouse Y": pointer movement this frame in pixels; "Mouse ScrollWheel": wheel
    // movement this frame. Another name logs an error and reads 0.
    static float GetAxis(std::string_view axisName);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // Feeding. A touch that begins and ends within one frame is seen only as ended.
    static void BeginTouch(int fingerId, Vector2 position);
    static void MoveTouch(int fingerId, Vector2 position);
    static void EndTouch(int fingerId);
    static void CancelTouch(int fingerId);
    static void SetMouseButton(int button, bool held);
    static void MoveMouse(Vector2 position);
    static void Scroll(float amount);
    static void SetKey(KeyCode key, bool held);

    static void EndFrame();
    // Nothing held, no touches: a fresh start for each test.
    static void Reset();
};

} // namespace engine
