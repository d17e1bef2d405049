/*
 * Every change of value or range ends in Set, which holds the limits and raises the event. Pointer
 * input takes the same path: FollowPointer turns the screen point into a fraction of the rectangle
 * and SetNormalizedValue maps that onto the range.
 */
#include "engine/ui/Slider.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Slider::SetMinValue(float minValue) {
    min_ = minValue;
    Set(value_, true);
}

void Slider::SetMaxValue(float maxValue) {
    max_ = maxValue;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool wholeNumbers) {
    wholeNumbers_ = wholeNumbers;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0;
}

void Slider::SetNormalizedValue(float normalized) {
    Set(min_ + (max_ - min_) * std::clamp(normalized, 0.0f, 1.0f), true);
}

void Slider::OnPointerDown(const PointerEventData& eventData) {
    FollowPointer(eventData.position);
}

void Slider::OnDrag(const PointerEventData& eventData) {
    FollowPointer(eventData.position);
}

void Slider::Set(float value, bool notify) {
    if (std::isnan(value)) return;
    // std::clamp needs an upper bound no lower than the lower one: a range of 5 to 2 yields 5.
    value = std::clamp(value, min_, std::max(min_, max_));
    if (wholeNumbers_) value = std::round(value);
    // Compared after clamping, so dragging on past an end raises no further events.
    if (value == value_) return;
    value_ = value;
    if (notify) onValueChanged.Raise(value_);
}

void Slider::FollowPointer(Vector2 screenPoint) {
    if (!IsInteractable()) return;
    const RectTransform& area = RectTransform::Of(*gameObject());
    Vector2 local;
    if (!RectTransform::ScreenPointToLocalPointInRectangle(area, screenPoint, local)) return;
    const Rect r = area.rect();
    const bool vertical = direction_ == Direction::BottomToTop || direction_ == Direction::TopToBottom;
    const float length = vertical ? r.height : r.width;
    // Keeps an empty rectangle out of the division below.
    if (!(length > 0)) return;
    const float along = vertical ? (local.y - r.yMin()) / length : (local.x - r.xMin()) / length;
    const bool reversed = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    // In a rectangle from -100, 200 wide, a press at 50 gives 0.75, or 0.25 from right to left.
    // Points outside are clamped by SetNormalizedValue.
    SetNormalizedValue(reversed ? 1 - along : along);
}

} // namespace engine
