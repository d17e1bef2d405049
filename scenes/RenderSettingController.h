#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The render-settings panel: overall brightness of the products (the slider shows ten times the
// factor), and the floor-texture and light-direction choices, one toggle per entry of each list.
class RenderSettingController : public engine::Component {
  public:
    static constexpr const char* kTemplate = "Prefabs/RenderSetting";

    // Filled by the template.
    std::vector<std::string> floorTexture;
    std::vector<std::string> light_direction;
    engine::Ref<engine::Slider> slider_brightness;
    engine::Ref<engine::Text> text_value;
    engine::Ref<engine::Button> button_reset;
    float reset_value = 1;
    std::vector<engine::Ref<engine::Toggle>> toggles;
    std::vector<engine::Ref<engine::Toggle>> toggles2;
    std::function<void(float)> _onSliderValueChange;
    std::function<void(const std::string&)> _onToggleoneValueChange;
    std::function<void(const std::string&)> _onToggletwoValueChange;

    // Made from the template under the parent, keeping its local layout; null, with an error, when the
    // template is missing.
    static RenderSettingController* Show(engine::Transform* parent);
    // An entry not in its list selects the first toggle.
    void Init(float brightness, const std::string& texture, const std::string& direction,
              std::function<void(float)> onBrightness, std::function<void(const std::string&)> onTexture,
              std::function<void(const std::string&)> onDirection);

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    void OnSlider(float value);
    // The text of the first toggle of the group that is on.
    static void OnToggle(const std::vector<engine::Ref<engine::Toggle>>& group,
                         const std::vector<std::string>& texts,
                         const std::function<void(const std::string&)>& callback);

    std::vector<std::pair<engine::Ref<engine::Toggle>, engine::Event<bool>::Id>> bound;
    std::optional<engine::Event<float>::Id> sliderId;
    std::optional<engine::Event<>::Id> resetId;
};

} // namespace app
