/*
 * Keeps a height in whole centimetres in step between a slider handle, its text and one listener.
 * The handle spans a window of the range, so setting a value beyond it moves the window first, and
 * FixedUpdate scrolls the window while down is set. A moved handle comes back through
 * onValueChanged, which stores the value, raises OnValueChange and rewrites the text. Bind must
 * find the parts before this works, and Show calls it right after opening the widget.
 */
#include "editing/HighControllerSlider.h"

#include "engine/core/SceneObject.h"
#include "shell/Dialog.h"

#include <algorithm>
#include <string>

namespace app {
namespace {

// Null both when the path is missing and when the object there lacks the component, so test a part
// before use.
template <class T> engine::Ref<T> Part(const engine::SceneObject& root, std::string_view path) {
    engine::SceneObject* found = root.Find(path);
    return found ? found->GetComponent<T>() : nullptr;
}

} // namespace

HighControllerSlider* HighControllerSlider::Show(engine::Transform* parent) {
    HighControllerSlider* widget =
        Dialog::Open<HighControllerSlider>("Prefabs/Slider_HighController", parent);
    if (widget) widget->Bind();
    return widget;
}

// At once rather than on waking: under a hidden panel the widget wakes only when the panel shows.
void HighControllerSlider::Bind() {
    slider = Part<engine::Slider>(*gameObject(), "Slider");
    text_high = Part<engine::Text>(*gameObject(), "Slider/Text_value");
    Image_Up = Part<engine::Image>(*gameObject(), "Slider/Image_Up");
    Image_Down = Part<engine::Image>(*gameObject(), "Slider/Image_Down");
    if (!slider) return;
    slider->SetWholeNumbers(true);
    // Every change of the handle, by the user or by code, sets the value.
    const engine::Ref<HighControllerSlider> self(this);
    slider->onValueChanged.Add([self](float value) {
        if (!self) return;
        self->Set_Value(static_cast<int>(value));
        self->ShowValue(self->_value);
    });
}

void HighControllerSlider::Set_Value(int value) {
    _value = value;
    if (OnValueChange) OnValueChange(value);
}

void HighControllerSlider::ShowValue(int value) {
    if (text_high) text_high->text = std::to_string(value) + "cm";
}

void HighControllerSlider::SetWindow(int low, int high) {
    if (!slider) return;
    // In the order that never lets the window's ends cross.
    if (static_cast<float>(low) > slider->maxValue()) {
        // Going from 0..100 to 200..300, the new low 200 lies above the old maximum 100, so the
        // maximum must rise to 300 first.
        slider->SetMaxValue(static_cast<float>(high));
        slider->SetMinValue(static_cast<float>(low));
    } else {
        slider->SetMinValue(static_cast<float>(low));
        slider->SetMaxValue(static_cast<float>(high));
    }
}

void HighControllerSlider::SetSliderValue(int value) {
    if (!slider) return;
    value = std::min(std::max(value, minValue), maxValue);
    const auto v = static_cast<float>(value);
    // A handle already in place raises no event and moves no window.
    if (slider->value() == v) return;
    // The value lands on the end it crossed: from 0..100, setting 250 gives 150..250, and setting
    // 120 after that gives 120..220.
    if (v > slider->maxValue())
        SetWindow(std::max(value - kWindow, minValue), value);
    else if (v < slider->minValue())
        SetWindow(value, std::min(value + kWindow, maxValue));
    slider->SetValue(v);
}

// Value and text are first set unclamped; if the handle then moves, its event overwrites both with
// the clamped value.
void HighControllerSlider::SetTextValue(int value) {
    Set_Value(value);
    ShowValue(value);
    SetSliderValue(value);
}

void HighControllerSlider::InitText(int value) {
    ShowValue(value);
    // Windows start at multiples of 100: 250 gives 200..300. With a maximum of 270 that would
    // stick out, so it becomes 170..270.
    int low = value / kWindow * kWindow;
    int high = low + kWindow;
    if (high > maxValue) {
        high = maxValue;
        low = std::max(maxValue - kWindow, minValue);
    } else if (low < minValue) {
        low = minValue;
        high = std::min(minValue + kWindow, maxValue);
    }
    SetWindow(low, high);
    if (slider) slider->SetValue(static_cast<float>(value));
    // The handle's event has stored the window's end, so the real value is written back: 620 with
    // a maximum of 500 stops the handle at 500 but stays 620.
    if (value < low || value > high) {
        Set_Value(value);
        ShowValue(value);
    }
}

void HighControllerSlider::FixedUpdate() {
    if (!down || !slider) return;
    const int value = static_cast<int>(slider->value());
    const int top = static_cast<int>(slider->maxValue());
    const int bottom = static_cast<int>(slider->minValue());
    int step = 0;
    // With the window 0..100 and a band of 20, a value of 85 gives 1..101 and 86. The handle keeps
    // its distance from the end, so scrolling goes on at each fixed step until the range ends.
    if (value > top - a && top != maxValue)
        step = 1;
    else if (value < bottom + a && bottom != minValue)
        step = -1;
    if (step == 0) return;
    slider->SetMaxValue(static_cast<float>(top + step));
    slider->SetMinValue(static_cast<float>(bottom + step));
    slider->SetValue(static_cast<float>(value + step));
}

void HighControllerSlider::AddSliderListener(std::function<void(int)> listener) {
    OnValueChange = std::move(listener);
}

void HighControllerSlider::AddPointDownListener(std::function<void()> listener) {
    pointdownAction.Add(std::move(listener));
}

void HighControllerSlider::AddPointUpListener(std::function<void()> listener) {
    pointupAction.Add(std::move(listener));
}

} // namespace app
