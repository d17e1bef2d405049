#include "editing/EditingTemplates.h"

#include "editing/HighControllerSlider.h"
#include "editing/HighSliderPointDownUp.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <string>

namespace app {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;

SceneObject& Child(SceneObject& parent, std::string name, Vector2 size, Vector2 position) {
    SceneObject* child = SceneObject::Create(std::move(name));
    child->transform()->SetParent(parent.transform(), false);
    engine::RectTransform& rect = engine::RectTransform::Of(*child);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return *child;
}

engine::Image& Arrow(SceneObject& slider, std::string name, Vector2 position) {
    SceneObject& arrow = Child(slider, std::move(name), {60, 60}, position);
    auto* image = arrow.AddComponent<engine::Image>();
    image->color = {0.2f, 0.6f, 1, 1};
    image->raycastTarget = false;
    arrow.SetActive(false);
    return *image;
}

// The UI slider runs from left (minimum) to right (maximum); the arrows mark both ends while held.
void BuildSliderHighController(SceneObject& root) {
    engine::RectTransform::Of(root).SetSizeDelta({900, 160});
    root.AddComponent<HighControllerSlider>();
    SceneObject& track = Child(root, "Slider", {800, 60}, {0, 0});
    track.AddComponent<engine::Image>()->color = {0.85f, 0.85f, 0.85f, 1};
    track.AddComponent<engine::Slider>();
    track.AddComponent<HighSliderPointDownUp>();
    auto* value = Child(track, "Text_value", {240, 80}, {0, 80}).AddComponent<engine::Text>();
    value->fontSize = 48;
    value->color = Color::white();
    value->alignment = engine::TextAnchor::MiddleCenter;
    value->raycastTarget = false;
    Arrow(track, "Image_Up", {440, 0});
    Arrow(track, "Image_Down", {-440, 0});
}

} // namespace

void RegisterEditingTemplates() {
    engine::Resources::RegisterTemplate("Prefabs/Slider_HighController", BuildSliderHighController);
}

} // namespace app
