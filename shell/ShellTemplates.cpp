#include "shell/ShellTemplates.h"

#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "shell/LoadingPercent.h"
#include "shell/MessageNoTitle.h"
#include "shell/SessionHub.h"
#include "shell/UIRoot.h"
#include "shell/WarningWindowClicked.h"

#include <string>

namespace app {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;

constexpr Color kDim{0, 0, 0, 0.5f};
constexpr Color kPanel{1, 1, 1, 1};
constexpr Color kInk{0.2f, 0.2f, 0.2f, 1};

// Fills its parent's rectangle.
void Stretch(SceneObject& element) {
    engine::RectTransform& rect = engine::RectTransform::Of(element);
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
}

// A centred element of the given size at position from its parent's centre.
SceneObject& Child(SceneObject& parent, std::string name, Vector2 size, Vector2 position = {0, 0}) {
    SceneObject* child = SceneObject::Create(std::move(name));
    child->transform()->SetParent(parent.transform(), false);
    engine::RectTransform& rect = engine::RectTransform::Of(*child);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return *child;
}

SceneObject& StretchedChild(SceneObject& parent, std::string name) {
    SceneObject& child = Child(parent, std::move(name), {0, 0});
    Stretch(child);
    return child;
}

engine::Image& Fill(SceneObject& element, Color color) {
    auto* image = element.AddComponent<engine::Image>();
    image->color = color;
    return *image;
}

engine::Text& Label(SceneObject& element, std::string text, int fontSize = 56) {
    auto* label = element.AddComponent<engine::Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->color = kInk;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    return *label;
}

// A button with its label on the child "Text".
engine::Button& ButtonWithLabel(SceneObject& parent, std::string name, Vector2 position, std::string text = {}) {
    SceneObject& object = Child(parent, std::move(name), {560, 160}, position);
    Fill(object, {0.9f, 0.9f, 0.9f, 1});
    Label(StretchedChild(object, "Text"), std::move(text));
    return *object.AddComponent<engine::Button>();
}

// A dimmed full-screen root that blocks taps to what lies behind the dialog.
void Backdrop(SceneObject& root) {
    Stretch(root);
    Fill(root, kDim);
}

void BuildUIRoot(SceneObject& root) {
    root.AddComponent<engine::Canvas>();
    Stretch(root);
    auto* ui = root.AddComponent<UIRoot>();
    StretchedChild(root, "EventSystem").AddComponent<engine::EventSystem>();
    ui->Center = StretchedChild(root, "Center").transform();
    ui->Top = StretchedChild(root, "Top").transform();
    SceneObject& image = StretchedChild(root, "Image");
    ui->Image = &Fill(image, Color::white());
    image.SetActive(false);

    SceneObject& veil = StretchedChild(root, "LoadingImage");
    Fill(veil, Color::white());
    ui->LoadingImage = veil.transform();
    SceneObject& sliderObject = Child(veil, "Slider", {1400, 60}, {0, -400});
    Fill(sliderObject, {0.85f, 0.85f, 0.85f, 1});
    auto* slider = sliderObject.AddComponent<engine::Slider>();
    slider->SetMaxValue(100);
    slider->SetWholeNumbers(true);
    slider->interactable = false;
    SceneObject& percent = Child(veil, "Text", {600, 120}, {0, -280});
    Label(percent, "0%");
    percent.AddComponent<LoadingPercent>()->slider = slider;
}

void BuildPanelWarning(SceneObject& root) {
    Backdrop(root);
    SceneObject& panel = Child(root, "Panel", {1600, 800});
    Fill(panel, kPanel);
    Label(Child(panel, "Text_Contont", {1400, 400}, {0, 120}), SessionHub::Language("loadfailed"));
    engine::Ref<SceneObject> self(&root);
    ButtonWithLabel(panel, "Button_Ok", {0, -260}, SessionHub::Language("quit")).onClick.Add([self] {
        engine::Destroy(self.get());
        if (SessionHub* hub = SessionHub::Current())
            hub->Return();
    });
}

void BuildClickToCancle(SceneObject& root) {
    Backdrop(root);
    root.AddComponent<WarningWindowClicked>();
}

void BuildMessageNoTitle(SceneObject& root) {
    Backdrop(root);
    root.AddComponent<MessageNoTitle>();
    Fill(Child(root, "Panel", {1600, 800}), kPanel).raycastTarget = false;
    Label(Child(root, "Text_Contont", {1400, 400}, {0, 120}), {});
    ButtonWithLabel(root, "Button_Cancle", {-360, -260});
    ButtonWithLabel(root, "Button_GoOn", {360, -260});
}

} // namespace

void RegisterShellTemplates() {
    engine::Resources::RegisterTemplate("Prefabs/UIRoot", BuildUIRoot);
    engine::Resources::RegisterTemplate("Prefabs/Panel_Warning", BuildPanelWarning);
    engine::Resources::RegisterTemplate("Prefabs/ClickToCancle", BuildClickToCancle);
    engine::Resources::RegisterTemplate("Prefabs/Common/MessageNoTitle", BuildMessageNoTitle);
}

} // namespace app
