/*
 * Connects the controls of the render-settings panel to the caller's callbacks. Show makes the
 * panel, and Init then sets the starting choices and adds the slider and toggle listeners. Slider
 * changes pass through OnSlider, which turns the slider's value into a factor; toggle changes pass
 * through OnToggle, which turns a toggle's place in its group into the text at the same index.
 * Listener ids are kept so that OnDestroy can take the listeners off again.
 */
#include "scenes/RenderSettingController.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"
#include "shell/FormatNumber.h"

#include <algorithm>

namespace app {
namespace {

// Falls back to 0 when the text is not found: in {"board", "oak", "tile"}, "tile" gives 2 and an
// unknown text gives 0. An empty list gives 0 too, so callers must check the index against the
// size.
std::size_t IndexOf(const std::vector<std::string>& texts, const std::string& text) {
    const auto found = std::find(texts.begin(), texts.end(), text);
    return found == texts.end() ? 0 : static_cast<std::size_t>(found - texts.begin());
}

} // namespace

RenderSettingController* RenderSettingController::Show(engine::Transform* parent) {
    engine::SceneObject* object = engine::Resources::Instantiate(kTemplate, parent);
    auto* panel = object ? object->GetComponent<RenderSettingController>() : nullptr;
    if (!panel) {
        engine::Debug::LogError(std::string("RenderSettingController: the template \"") + kTemplate +
                                "\" is missing");
        // The object was made but lacks the panel component, so it is destroyed rather than left
        // under the parent.
        if (object) engine::Destroy(object);
    }
    return panel;
}

void RenderSettingController::Start() {
    if (button_reset)
        resetId = button_reset->onClick.Add([self = engine::Ref<RenderSettingController>(this)] {
            // Reset moves the slider instead of calling the callback, so the label and the caller
            // follow through the slider's own change event. A reset_value of 1 puts the slider at
            // 10.
            if (self && self->slider_brightness) self->slider_brightness->SetValue(self->reset_value * 10);
        });
}

void RenderSettingController::OnDestroy() {
    for (const auto& [toggle, id] : bound)
        if (toggle) toggle->onValueChanged.Remove(id);
    if (slider_brightness && sliderId) slider_brightness->onValueChanged.Remove(*sliderId);
    if (button_reset && resetId) button_reset->onClick.Remove(*resetId);
}

void RenderSettingController::Init(float brightness, const std::string& texture, const std::string& direction,
                                   std::function<void(float)> onBrightness,
                                   std::function<void(const std::string&)> onTexture,
                                   std::function<void(const std::string&)> onDirection) {
    const std::size_t textureIndex = IndexOf(floorTexture, texture);
    const std::size_t directionIndex = IndexOf(light_direction, direction);
    const engine::Ref<RenderSettingController> self(this);
    if (slider_brightness) {
        if (!sliderId)
            sliderId = slider_brightness->onValueChanged.Add([self](float value) {
                if (self) self->OnSlider(value);
            });
        // The listener is already in place, so a change made here can fill the label; the new
        // callback is stored further down and does not hear this starting value.
        slider_brightness->SetValue(brightness * 10);
    }
    // The starting toggles are switched on before this call adds its listeners, so they do not
    // report the starting choice back to the caller.
    for (const auto& [group, index] :
         {std::pair{&toggles, textureIndex}, std::pair{&toggles2, directionIndex}})
        if (index < group->size() && (*group)[index]) (*group)[index]->SetIsOn(true);
    _onSliderValueChange = std::move(onBrightness);
    _onToggleoneValueChange = std::move(onTexture);
    _onToggletwoValueChange = std::move(onDirection);
    // Each listener holds the address of the callback member, not a copy, so it calls whatever
    // function is stored there when the toggle changes. Switching off is ignored.
    for (const auto& [group, texts, callback] :
         {std::tuple{&toggles, &floorTexture, &_onToggleoneValueChange},
          std::tuple{&toggles2, &light_direction, &_onToggletwoValueChange}})
        for (const engine::Ref<engine::Toggle>& toggle : *group)
            if (toggle)
                bound.emplace_back(toggle,
                                   toggle->onValueChanged.Add([self, group, texts, callback](bool on) {
                                       if (self && on) OnToggle(*group, *texts, *callback);
                                   }));
}

void RenderSettingController::OnSlider(float value) {
    const float factor = value / 10;
    if (text_value) text_value->text = FormatNumber(factor);
    if (_onSliderValueChange) _onSliderValueChange(factor);
}

void RenderSettingController::OnToggle(const std::vector<engine::Ref<engine::Toggle>>& group,
                                       const std::vector<std::string>& texts,
                                       const std::function<void(const std::string&)>& callback) {
    // Stops at the shorter of the two lists, so a toggle without a text is never reported.
    for (std::size_t i = 0; i < group.size() && i < texts.size(); ++i)
        if (group[i] && group[i]->isOn()) {
            if (callback) callback(texts[i]);
            return;
        }
}

} // namespace app
