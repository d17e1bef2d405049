#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vector2.h"

#include <optional>

namespace engine::gestures {

// An on-screen joystick on a UI element. A finger that touches down inside the element's rectangle
// while the joystick is visible holds it until the finger lifts: touch start, then move in every
// frame of the hold (the start frame included), then touch up. Move carries the finger's offset from
// the rectangle's centre in units of half its shorter side, cut to length 1, so each axis lies in
// -1 .. 1. Other gestures still see the finger. A hold also ends when the joystick is hidden or
// disabled.
class Joystick : public Component {
  public:
    Event<Vector2> move;
    Event<> touchStart;
    Event<> touchUp;

    // Hidden: its graphics and those below it are off and it takes no touch.
    bool visible() const { return visible_; }
    void SetVisible(bool visible);

  protected:
    void Update() override;
    void OnDisable() override;

  private:
    // The screen point in the element's own space; false when the element is edge-on.
    bool Local(Vector2 screenPoint, Vector2& local) const;
    Vector2 AxisAt(Vector2 local) const;
    bool held() const { return finger_.has_value(); }
    void Release();

    bool visible_ = true;
    std::optional<int> finger_; // the holding finger
};

} // namespace engine::gestures
