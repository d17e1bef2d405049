#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <functional>
#include <string_view>

namespace app {

// The selected product's size and brightness percentages: a uniform scale row, or (for some
// product classes, through a toggle) length, width and height rows, and a brightness row, each with
// its reset button. Sliders change the product live; each release or reset is one undo record.
class PropertyController : public engine::Component {
  public:
    static constexpr std::string_view kTemplate = "Prefabs/PropertyController";
    // The values that leave a product unchanged.
    static constexpr int kUnchangedSize = 100;
    static constexpr int kUnchangedBrightness = 29;

    using LiveAction = std::function<void(float value)>;
    using ChangedAction = std::function<void(int oldValue, int newValue)>;

    // The rows, children of the template's second child; found when the panel is made.
    engine::Ref<engine::SceneObject> Panel_Toggle;
    engine::Ref<engine::SceneObject> Panel_Scale;
    engine::Ref<engine::SceneObject> Panel_Length;
    engine::Ref<engine::SceneObject> Panel_Width;
    engine::Ref<engine::SceneObject> Panel_Heigth;
    engine::Ref<engine::SceneObject> Panel_Brightness;
    engine::Ref<engine::Toggle> ScaleToggle;
    engine::Ref<engine::Slider> Slider_Scale;
    engine::Ref<engine::Slider> Slider_Length;
    engine::Ref<engine::Slider> Slider_Width;
    engine::Ref<engine::Slider> Slider_Heigth;
    engine::Ref<engine::Slider> Slider_Brightness;
    engine::Ref<engine::Button> Button_Scale;
    engine::Ref<engine::Button> Button_Length;
    engine::Ref<engine::Button> Button_Width;
    engine::Ref<engine::Button> Button_Heigth;
    engine::Ref<engine::Button> Button_Brightness;
    engine::Ref<engine::Image> ToggleImage;
    engine::Ref<engine::Text> ToggleText;
    // Each row's release callback, kept for its reset button.
    ChangedAction scaleChangedaction_reset;
    ChangedAction lenghtChangedaction_reset;
    ChangedAction widthChangedaction_reset;
    ChangedAction heigthChangedaction_reset;
    ChangedAction brightnessChangedaction_reset;

    // Made from the template under the parent, keeping the template's local placement; null, with an
    // error, when the template is missing.
    static PropertyController* Show(engine::Transform* parent);
    // Opens the panel over a catcher for the product (the selection) and binds the rows to it; the
    // catcher's click closes both and shows the edit panel again. Null when the panel cannot be made.
    static PropertyController* ShowFor(engine::Transform& product);

    void InitValue(int scale, int length, int width, int heigth, int brightness);
    void SetPanelToggle(bool enable);

    void AddScaleListener(LiveAction action);
    void AddLengthListener(LiveAction action);
    void AddWidthListener(LiveAction action);
    void AddHeigthListener(LiveAction action);
    void AddBrightnessListener(LiveAction action);

    void AddScaleChangedListener(ChangedAction action);
    void AddLenghtChangedListener(ChangedAction action);
    void AddWidthChangedListener(ChangedAction action);
    void AddHeigthChangedListener(ChangedAction action);
    void AddBrightnessChangedListener(ChangedAction action);

    // On: the three per-axis rows in place of the uniform one.
    void OnToggleValueChange(bool on);

  protected:
    void Awake() override;

  private:
    static void AddListener(const engine::Ref<engine::Slider>& slider, LiveAction action);
    static void AddChangedListener(const engine::Ref<engine::Slider>& slider, ChangedAction& keep,
                                   ChangedAction action);
    // Records (value, unchanged) through the row's release callback unless the slider is there
    // already, then moves the slider, which changes the product live.
    static void Reset(const engine::Ref<engine::Slider>& slider, const ChangedAction& release, int unchanged);
};

} // namespace app
