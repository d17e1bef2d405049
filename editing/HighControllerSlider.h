#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <functional>

namespace engine {
class Transform;
}

namespace app {

// The height slider of the selected floor or ceiling product, in whole cm from minValue to
// maxValue. The handle covers a window of 100 cm of the range at a time, which moves when a value
// outside it is set; the value shows as text beside the handle. Made from the template
// "Prefabs/Slider_HighController": the UI slider "Slider" with "Text_value", "Image_Up" and
// "Image_Down".
class HighControllerSlider : public engine::Component {
  public:
    static constexpr int kWindow = 100;

    // The widget made under the parent, keeping the template's local layout; none when the template
    // is missing.
    static HighControllerSlider* Show(engine::Transform* parent);

    int maxValue = 500;
    int minValue = 0;
    // Width in cm of the edge band that scrolls the window while the handle is held.
    int a = 20;
    bool showArrows = true;
    engine::Event<> pointdownAction;
    engine::Event<> pointupAction;
    // Raised whenever the value is set.
    std::function<void(int)> OnValueChange;
    bool down = false;
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Text> text_high;
    engine::Ref<engine::Image> Image_Up;
    engine::Ref<engine::Image> Image_Down;

    int _Value() const { return _value; }
    // Stores the value, then raises OnValueChange with it.
    void Set_Value(int value);

    // Sets the handle to the value clamped into the range (the maximum wins when the two cross),
    // moving the window when the value lies outside it.
    void SetSliderValue(int value);
    // Writes the value, shows it, then SetSliderValue.
    void SetTextValue(int value);
    // Shows a newly selected product's value: text, the window holding it and the handle. A value
    // outside the range is kept as the value although the handle stops at the window's end.
    void InitText(int value);
    void SetMaxValue(int value) { maxValue = value; }
    void SetMinValue(int value) { minValue = value; }
    // Replaces OnValueChange.
    void AddSliderListener(std::function<void(int)> listener);
    void AddPointDownListener(std::function<void()> listener);
    void AddPointUpListener(std::function<void()> listener);

  protected:
    // While the handle is held near either end of the window, window and value scroll by 1 cm.
    void FixedUpdate() override;

  private:
    void Bind();
    void SetWindow(int low, int high);
    void ShowValue(int value);

    int _value = 0;
};

} // namespace app
