/*
 * Collects fed pointer, key and touch events into one global state that the getters read. Feeding
 * calls change held values at once and gather edges and movement, which stay readable until
 * EndFrame clears them. EndFrame therefore has to come after the frame's readers; running it
 * earlier would hide presses and movement from them. Held buttons and keys, the pointer position
 * and unfinished touches carry over into the next frame.
 */
#include "engine/platform/Input.h"

#include "engine/core/Debug.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

// Held state with the frame's edges.
struct Switch {
    bool held = false;
    bool down = false;
    bool up = false;

    // Records an edge only on a change, so repeating the same value is harmless. Edges add up
    // within a frame: a press and release before EndFrame leaves down and up both true with held
    // false.
    void Set(bool nowHeld) {
        if (nowHeld != held) {
            (nowHeld ? down : up) = true;
        }
        held = nowHeld;
    }
};

// Relies on W being the last enumerator: its value 7 gives 8 slots. A key added after W would
// index past the array unless this changes too.
constexpr std::size_t keyCount = static_cast<std::size_t>(KeyCode::W) + 1;

struct State {
    std::vector<Touch> touches;
    std::array<Switch, 3> buttons;
    std::array<Switch, keyCount> keys;
    Vector2 mouse;
    Vector2 mouseMovement;
    float scroll = 0;
};

State state;

// Null for a number outside 0 to 2, which the callers turn into false or ignore.
Switch* Button(int button) {
    return button >= 0 && button < static_cast<int>(state.buttons.size()) ? &state.buttons[button] : nullptr;
}

Switch& Key(KeyCode key) {
    return state.keys[static_cast<std::size_t>(key)];
}

// The pointer goes into the touches vector, so it must not be kept across BeginTouch, EndFrame or
// Reset.
Touch* Find(int fingerId) {
    auto found = std::find_if(state.touches.begin(), state.touches.end(),
                              [fingerId](const Touch& touch) { return touch.fingerId == fingerId; });
    if (found == state.touches.end()) {
        Debug::LogError("no touch with finger " + std::to_string(fingerId));
        return nullptr;
    }
    return &*found;
}

// The touch stays in the list with its final phase so that readers can see it; EndFrame removes
// it.
void Finish(int fingerId, TouchPhase phase) {
    if (Touch* touch = Find(fingerId)) {
        touch->phase = phase;
    }
}

} // namespace

int Input::touchCount() {
    return static_cast<int>(state.touches.size());
}

// Indices shift when touches are removed or begin again, so a touch is followed from frame to
// frame by its fingerId.
Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount()) {
        throw std::out_of_range("touch index " + std::to_string(index) + " out of range");
    }
    return state.touches[static_cast<std::size_t>(index)];
}

bool Input::GetMouseButton(int button) {
    const Switch* s = Button(button);
    return s && s->held;
}

bool Input::GetMouseButtonDown(int button) {
    const Switch* s = Button(button);
    return s && s->down;
}

bool Input::GetMouseButtonUp(int button) {
    const Switch* s = Button(button);
    return s && s->up;
}

Vector2 Input::mousePosition() {
    return state.mouse;
}

float Input::GetAxis(std::string_view axisName) {
    if (axisName == "Mouse X") {
        return state.mouseMovement.x;
    }
    if (axisName == "Mouse Y") {
        return state.mouseMovement.y;
    }
    if (axisName == "Mouse ScrollWheel") {
        return state.scroll;
    }
    Debug::LogError("Input axis " + std::string(axisName) + " is not set up");
    return 0;
}

bool Input::GetKey(KeyCode key) {
    return Key(key).held;
}
bool Input::GetKeyDown(KeyCode key) {
    return Key(key).down;
}
bool Input::GetKeyUp(KeyCode key) {
    return Key(key).up;
}

void Input::BeginTouch(int fingerId, Vector2 position) {
    // A finger that begins again starts a new touch.
    std::erase_if(state.touches, [fingerId](const Touch& touch) { return touch.fingerId == fingerId; });
    state.touches.push_back(Touch{fingerId, TouchPhase::Began, position, {}});
}

void Input::MoveTouch(int fingerId, Vector2 position) {
    Touch* touch = Find(fingerId);
    if (!touch || touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled) {
        return;
    }
    // A touch that began this frame stays Began and only its position changes, so readers do not
    // miss the start. Otherwise deltas add up: moves from x 10 to 14 and then 19 in one frame give
    // 9.
    if (touch->phase != TouchPhase::Began) {
        touch->deltaPosition.x += position.x - touch->position.x;
        touch->deltaPosition.y += position.y - touch->position.y;
        touch->phase = TouchPhase::Moved;
    }
    touch->position = position;
}

void Input::EndTouch(int fingerId) {
    Finish(fingerId, TouchPhase::Ended);
}
void Input::CancelTouch(int fingerId) {
    Finish(fingerId, TouchPhase::Canceled);
}

void Input::SetMouseButton(int button, bool held) {
    if (Switch* s = Button(button)) {
        s->Set(held);
    }
}

void Input::MoveMouse(Vector2 position) {
    // The movement is taken against the old position, so that is overwritten last.
    state.mouseMovement.x += position.x - state.mouse.x;
    state.mouseMovement.y += position.y - state.mouse.y;
    state.mouse = position;
}

void Input::Scroll(float amount) {
    state.scroll += amount;
}

void Input::SetKey(KeyCode key, bool held) {
    Key(key).Set(held);
}

void Input::EndFrame() {
    // Finished touches go first; the loop below would otherwise turn them Stationary and they
    // would never leave.
    std::erase_if(state.touches, [](const Touch& touch) {
        return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    });
    for (Touch& touch : state.touches) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = {};
    }
    for (Switch& s : state.buttons) {
        s.down = s.up = false;
    }
    for (Switch& s : state.keys) {
        s.down = s.up = false;
    }
    state.mouseMovement = {};
    state.scroll = 0;
}

void Input::Reset() {
    state = State{};
}

} // namespace engine
