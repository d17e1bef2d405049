/*
 * Answers from the frame's touches when there are any, else from mouse button 0. Edges and holding
 * follow the first touch but the position follows the last, so with two fingers down they can
 * describe different fingers.
 */
#include "engine/platform/Pointer.h"

#include "engine/platform/Input.h"

namespace engine {
namespace {

bool Ending(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

} // namespace

bool Pointer::down() {
    if (Input::touchCount() > 0) return Input::GetTouch(0).phase == TouchPhase::Began;
    return Input::GetMouseButtonDown(0);
}

bool Pointer::up() {
    if (Input::touchCount() > 0) return Ending(Input::GetTouch(0).phase);
    return Input::GetMouseButtonUp(0);
}

bool Pointer::held() {
    if (Input::touchCount() > 0) return !Ending(Input::GetTouch(0).phase);
    return Input::GetMouseButton(0);
}

Vector2 Pointer::position() {
    const int touches = Input::touchCount();
    return touches > 0 ? Input::GetTouch(touches - 1).position : Input::mousePosition();
}

} // namespace engine
