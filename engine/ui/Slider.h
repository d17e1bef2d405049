#pragma once

#include "engine/core/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A value between minValue and maxValue, set by code or by pressing and dragging along the
// slider's rectangle in its direction, from the minimum's end to the maximum's.
class Slider : public Selectable, public IPointerDownHandler, public IDragHandler {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    // Raised with the new value whenever it changes, also when a new range moves it.
    Event<float> onValueChanged;

    Direction direction() const { return direction_; }
    // Keeps the value; only where the pointer puts it changes.
    void SetDirection(Direction direction) { direction_ = direction; }
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    // Each keeps the value inside the new range.
    void SetMinValue(float minValue);
    void SetMaxValue(float maxValue);
    void SetWholeNumbers(bool wholeNumbers);

    float value() const { return value_; }
    // Clamped to the range (the minimum when the maximum lies below it), rounded to a whole
    // number when wholeNumbers is set; NaN is ignored.
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    // 0 at the minimum, 1 at the maximum; 0 for an empty range.
    float normalizedValue() const;
    void SetNormalizedValue(float normalized);

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;

  private:
    void Set(float value, bool notify);
    void FollowPointer(Vector2 screenPoint);

    float min_ = 0;
    float max_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
    Direction direction_ = Direction::LeftToRight;
};

} // namespace engine
