/*
 * Builds the shell's dialogs, toasts and root canvas in code: each Build function takes a root
 * object and adds the components and children that a prefab would otherwise hold.
 * RegisterShellTemplates ties every builder to the resource path under which it is asked for. The
 * helpers do the repeated work: TemplateChild makes and places an element, Fill, Label and
 * ButtonWithLabel dress it, and Backdrop, DialogOnBackdrop and Toast prepare a root. Child names
 * are part of the contract, since WarningMessage::Show, for one, finds its label by name; some
 * builders set the component's references directly instead.
 */
#include "shell/ShellTemplates.h"

#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "shell/DelayedMessage.h"
#include "shell/HUDShowErrMsg.h"
#include "shell/LoadingPercent.h"
#include "shell/LogPanel.h"
#include "shell/Message.h"
#include "shell/MessageInput.h"
#include "shell/MessageNoTitle.h"
#include "shell/MessageOnlyClose.h"
#include "shell/SessionHub.h"
#include "shell/UIRoot.h"
#include "shell/WarningMessage.h"
#include "shell/WarningPanel.h"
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

// The size {0, 0} is only a start value: Stretch then ties the child to the parent's corners.
SceneObject& StretchedChild(SceneObject& parent, std::string name) {
    SceneObject& child = TemplateChild(parent, std::move(name), {0, 0});
    Stretch(child);
    return child;
}

// Leaves raycastTarget as the component sets it; a caller that wants taps to pass through switches
// it off on the returned image.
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
    // A caption must not take the tap meant for the button or backdrop it lies on.
    label->raycastTarget = false;
    return *label;
}

// A button with its label on the child "Text".
engine::Button& ButtonWithLabel(SceneObject& parent, std::string name, Vector2 position,
                                std::string text = {}, Vector2 size = {560, 160}) {
    // The image gives the button its area to press, and the label on the stretched child takes no
    // taps, so a press lands on this object. With no text given the label starts empty.
    SceneObject& object = TemplateChild(parent, std::move(name), size, position);
    Fill(object, {0.9f, 0.9f, 0.9f, 1});
    Label(StretchedChild(object, "Text"), std::move(text));
    return *object.AddComponent<engine::Button>();
}

// A dimmed full-screen root that blocks taps to what lies behind the dialog.
void Backdrop(SceneObject& root) {
    Stretch(root);
    Fill(root, kDim);
}

// A dialog on a dimmed backdrop: the white card behind its parts takes no taps of its own.
template <class T> void DialogOnBackdrop(SceneObject& root, Vector2 size = {1600, 800}) {
    Backdrop(root);
    root.AddComponent<T>();
    // The card is made before the parts, so they are drawn over it. The parts become its siblings,
    // not its children, but card and root share a centre, so their positions can be read as
    // offsets from the middle of the card.
    Fill(TemplateChild(root, "Panel", size), kPanel).raycastTarget = false;
}

// A small toast that lets taps through; its label on the child `labelName`.
engine::Text& Toast(SceneObject& root, const char* labelName) {
    // A fixed box instead of a stretched root, so that whoever opens the toast can place it, as
    // WarningMessage::Show does.
    engine::RectTransform::Of(root).SetSizeDelta({1200, 200});
    Fill(root, {0, 0, 0, 0.75f}).raycastTarget = false;
    engine::Text& label = Label(StretchedChild(root, labelName), {}, 48);
    label.color = Color::white();
    return label;
}

// The order of the children matters, because later siblings are drawn over earlier ones: the
// frozen frame comes first, then Center and Top, and the loading veil last so that it covers them.
void BuildUIRoot(SceneObject& root) {
    root.AddComponent<engine::Canvas>();
    Stretch(root);
    auto* ui = root.AddComponent<UIRoot>();
    StretchedChild(root, "EventSystem").AddComponent<engine::EventSystem>();
    // The frozen frame lies below the dialogs and toasts that are shown over it.
    SceneObject& image = StretchedChild(root, "Image");
    ui->Image = &Fill(image, Color::white());
    image.SetActive(false);
    // Brings hidden menus back; the editor binds it and shows it while the menus are hidden.
    SceneObject& showButtons = TemplateChild(root, "Button_Showbuttons", {200, 200}, {-160, 160});
    // Moving both anchors to the bottom right corner turns {-160, 160} into an offset from that
    // corner: the button of 200 by 200 keeps 60 units (160 - 100) from either edge.
    engine::RectTransform::Of(showButtons).SetAnchorMin({1, 0});
    engine::RectTransform::Of(showButtons).SetAnchorMax({1, 0});
    Fill(showButtons, {0.9f, 0.9f, 0.9f, 1});
    showButtons.AddComponent<engine::Button>();
    showButtons.SetActive(false);
    ui->Center = StretchedChild(root, "Center").transform();
    ui->Top = StretchedChild(root, "Top").transform();

    // Unlike the frame and the button above, the veil is left active by this builder.
    SceneObject& veil = StretchedChild(root, "LoadingImage");
    Fill(veil, Color::white());
    ui->LoadingImage = veil.transform();
    SceneObject& sliderObject = TemplateChild(veil, "Slider", {1400, 60}, {0, -400});
    Fill(sliderObject, {0.85f, 0.85f, 0.85f, 1});
    auto* slider = sliderObject.AddComponent<engine::Slider>();
    // Whole steps up to 100 let the slider's value stand for a percentage; it only displays, so
    // the user cannot drag it.
    slider->SetMaxValue(100);
    slider->SetWholeNumbers(true);
    slider->interactable = false;
    SceneObject& percent = TemplateChild(veil, "Text", {600, 120}, {0, -280});
    Label(percent, "0%");
    percent.AddComponent<LoadingPercent>()->slider = slider;
}

void BuildPanelWarning(SceneObject& root) {
    Backdrop(root);
    SceneObject& panel = TemplateChild(root, "Panel", {1600, 800});
    Fill(panel, kPanel);
    Label(TemplateChild(panel, "Text_Contont", {1400, 400}, {0, 120}), SessionHub::Language("loadfailed"));
    // The handler runs long after this function has returned, so it captures a Ref by value. It
    // refers to the root, because the whole dialog with its backdrop has to go, not just the
    // button.
    engine::Ref<SceneObject> self(&root);
    ButtonWithLabel(panel, "Button_Ok", {0, -260}, SessionHub::Language("quit")).onClick.Add([self] {
        engine::Destroy(self.get());
        // The hub is looked up at the tap, not when the panel is built, and there may be none by
        // then.
        if (SessionHub* hub = SessionHub::Current()) hub->Return();
    });
}

void BuildClickToCancle(SceneObject& root) {
    Backdrop(root);
    engine::Text& warning = Label(TemplateChild(root, "Text", {1800, 200}, {0, 600}), {}, 48);
    warning.color = Color::white();
    // The label is handed to the component directly, so its child name is not needed to find it.
    // It stays empty until the owner writes to it.
    root.AddComponent<WarningWindowClicked>()->warning_text = &warning;
}

void BuildMessage(SceneObject& root) {
    DialogOnBackdrop<Message>(root);
    Label(TemplateChild(root, "Text_Title", {1400, 120}, {0, 300}), {}, 64);
    Label(TemplateChild(root, "Text_Contont", {1400, 300}, {0, 80}), {});
    // Buttons 560 wide at -360 and 360 span -640 to -80 and 80 to 640, which leaves 160 between
    // them and 160 to either edge of the card of 1600.
    ButtonWithLabel(root, "Button_Cancle", {-360, -260});
    ButtonWithLabel(root, "Button_Ok", {360, -260});
}

void BuildMessageNoTitle(SceneObject& root) {
    DialogOnBackdrop<MessageNoTitle>(root);
    Label(TemplateChild(root, "Text_Contont", {1400, 400}, {0, 120}), {});
    ButtonWithLabel(root, "Button_Cancle", {-360, -260});
    ButtonWithLabel(root, "Button_GoOn", {360, -260});
}

void BuildMessageInput(SceneObject& root) {
    DialogOnBackdrop<MessageInput>(root, {1600, 1100});
    Label(TemplateChild(root, "Text_Title", {1400, 120}, {0, 420}), {}, 64);
    // On the card of 1600 by 1100 the edges lie at 800 and 550; a button of 120 at {720, 470}
    // reaches 780 and 530, so it sits 20 inside the corner.
    ButtonWithLabel(root, "Button_Close", {720, 470}, "X", {120, 120});
    SceneObject& input = TemplateChild(root, "InputField", {1300, 140}, {0, 200});
    Fill(input, {0.95f, 0.95f, 0.95f, 1});
    input.AddComponent<engine::InputField>()->SetCharacterLimit(30);
    Label(StretchedChild(input, "Placeholder"), {}).color = {0.6f, 0.6f, 0.6f, 1};
    SceneObject& dropdown = TemplateChild(root, "Dropdown", {1300, 140}, {0, 0});
    Fill(dropdown, {0.95f, 0.95f, 0.95f, 1});
    dropdown.AddComponent<engine::Dropdown>();
    ButtonWithLabel(root, "Button_Cancle", {-360, -380});
    ButtonWithLabel(root, "Button_GoOn", {360, -380});
}

void BuildMessageOnlyClose(SceneObject& root) {
    // The root itself is the card here: there is no backdrop, so nothing around it is dimmed or
    // blocked by this template.
    engine::RectTransform::Of(root).SetSizeDelta({1400, 600});
    Fill(root, kPanel);
    root.AddComponent<MessageOnlyClose>();
    // The one tip it shows: how a product placed for the first time is handled.
    Label(TemplateChild(root, "Text", {1300, 360}, {0, 80}), SessionHub::Language("tip_firstProduct"), 48);
    // The button covers -260 to -100 in height and the text above it -100 to 260, so they touch
    // without overlapping. Making either one taller needs a new position.
    ButtonWithLabel(root, "Button_Close", {0, -180}, SessionHub::Language("sure"));
}

void BuildWarningMessage(SceneObject& root) {
    root.AddComponent<WarningMessage>();
    // WarningMessage::Show looks the label up by this very name; renaming it here alone would
    // leave the toast without text.
    Toast(root, "Text_Contont");
}

void BuildWarningPanel(SceneObject& root) {
    DialogOnBackdrop<WarningPanel>(root);
    // DialogOnBackdrop has just added the component, so the lookup finds it. The label is bound
    // here because WarningPanel::Show writes to it without searching.
    root.GetComponent<WarningPanel>()->Text_Contont =
        &Label(TemplateChild(root, "Text_Contont", {1400, 600}), {});
}

void BuildDelayedMessage(SceneObject& root) {
    root.AddComponent<DelayedMessage>();
    // The child is "text" in lower case here and "Text" in BuildErrMsg; to a lookup by name these
    // are different children.
    Toast(root, "text");
}

void BuildErrMsg(SceneObject& root) {
    root.AddComponent<HUDShowErrMsg>();
    Toast(root, "Text");
}

void BuildLogPanel(SceneObject& root) {
    Stretch(root);
    Fill(root, kPanel);
    auto* panel = root.AddComponent<LogPanel>();
    engine::Text& content = Label(TemplateChild(root, "Text", {1900, 3000}), {}, 36);
    content.alignment = engine::TextAnchor::UpperLeft;
    panel->contentlabel = &content;
    // The text ends 1500 above the centre and this button starts at 1520 (1600 - 80), so it does
    // not cover the log.
    panel->closebutton = &ButtonWithLabel(root, "Button_Close", {860, 1600}, "X", {160, 160});
    SceneObject& input = TemplateChild(root, "InputField", {1900, 3000});
    Fill(input, {0.95f, 0.95f, 0.95f, 1});
    panel->inputField = input.AddComponent<engine::InputField>();
    // A child of the input field, so it appears and vanishes with it. It takes the same spot as
    // the panel's own close button, as both parents are centred on the root.
    panel->closeinputbutton = &ButtonWithLabel(input, "Button_CloseInput", {860, 1600}, "X", {160, 160});
    // Hidden only after its parts are built and bound; the panel starts with the log text showing.
    input.SetActive(false);
}

} // namespace

// With the anchors on the parent's opposite corners the size delta counts as a difference from the
// parent's size, so zero means equal: under a root of 1400 by 600 the element is 1400 by 600, and
// it follows later changes.
void Stretch(SceneObject& element) {
    engine::RectTransform& rect = engine::RectTransform::Of(element);
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
}

// The paths must match those passed when a template is opened, letter for letter, including the
// spellings used here. "ErrMsg" is the one without the "Prefabs/" prefix.
void RegisterShellTemplates() {
    engine::Resources::RegisterTemplate("Prefabs/UIRoot", BuildUIRoot);
    engine::Resources::RegisterTemplate("Prefabs/Panel_Warning", BuildPanelWarning);
    engine::Resources::RegisterTemplate("Prefabs/ClickToCancle", BuildClickToCancle);
    engine::Resources::RegisterTemplate("Prefabs/Common/Message", BuildMessage);
    engine::Resources::RegisterTemplate("Prefabs/Common/MessageNoTitle", BuildMessageNoTitle);
    engine::Resources::RegisterTemplate("Prefabs/Common/MessageInput", BuildMessageInput);
    engine::Resources::RegisterTemplate("Prefabs/Common/MessageOnlyClose", BuildMessageOnlyClose);
    engine::Resources::RegisterTemplate("Prefabs/Common/WarningMessage", BuildWarningMessage);
    engine::Resources::RegisterTemplate("Prefabs/Common/WarningPanel", BuildWarningPanel);
    engine::Resources::RegisterTemplate("Prefabs/Common/DelayedMessage", BuildDelayedMessage);
    engine::Resources::RegisterTemplate("Prefabs/Common/LogPanel", BuildLogPanel);
    engine::Resources::RegisterTemplate("ErrMsg", BuildErrMsg);
}

engine::SceneObject& TemplateChild(engine::SceneObject& parent, std::string name, engine::Vector2 size,
                                   engine::Vector2 position) {
    engine::SceneObject* child = engine::SceneObject::Create(std::move(name));
    // Parented before the size and position are set, since both are relative to the parent; false
    // keeps the child's local values instead of its place in the world.
    child->transform()->SetParent(parent.transform(), false);
    engine::RectTransform& rect = engine::RectTransform::Of(*child);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return *child;
}

} // namespace app
