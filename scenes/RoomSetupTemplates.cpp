/*
 * Builds two UI templates in code and registers each under its name: a ruler with two number
 * wheels, and a picker with one snapping list. The small helpers create an object with its
 * graphics and return the component, which the builders store in the fields of ScrollViewRuler or
 * SelectTool. Those two components hold the behaviour; here they only receive their parts. Both
 * kinds of list show three rows, with the chosen entry in the middle.
 */
#include "scenes/RoomSetupTemplates.h"

#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "scenes/ScrollViewRuler.h"
#include "scenes/SelectTool.h"
#include "shell/MScrollItem.h"
#include "shell/MScrollRect.h"
#include "shell/ScorllViewAutoHandler.h"
#include "shell/SessionHub.h"
#include "shell/ShellTemplates.h"

#include <string>

namespace app {
namespace {

using engine::SceneObject;
using engine::Vector2;

// Sets both the row height and the wheel's height of three rows, so the two stay in step when it
// changes.
constexpr float kWheelEntry = 100;
constexpr float kPickerEntry = 100;

// Puts the text on the element itself. It takes no raycasts, so a touch on the words reaches the
// button or list behind them.
engine::Text& Label(SceneObject& element, std::string text, int fontSize = 48) {
    auto* label = element.AddComponent<engine::Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    return *label;
}

// The button component goes on the object that has the image, while the text sits on a child of
// the same size.
engine::Button& TextButton(SceneObject& parent, std::string name, Vector2 size, Vector2 position,
                           std::string text) {
    SceneObject& button = TemplateChild(parent, std::move(name), size, position);
    button.AddComponent<engine::Image>()->color = {0.93f, 0.93f, 0.93f, 1};
    Label(TemplateChild(button, "Text", size), std::move(text)).color = engine::Color::black();
    return *button.AddComponent<engine::Button>();
}

// A wheel three entries high: the empty row above, the chosen entry, the next.
MScrollRect& Wheel(SceneObject& root, const char* name, Vector2 position, ScrollRectType kind, int largest) {
    SceneObject& view = TemplateChild(root, name, {300, 3 * kWheelEntry}, position);
    view.AddComponent<engine::Image>()->color = {1, 1, 1, 1};
    auto* scroll = view.AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    // Anchored to the top edge across the full width, with its pivot at the top, so the content
    // keeps its top in place and grows downwards as its height changes.
    engine::RectTransform& content = engine::RectTransform::Of(TemplateChild(view, "Content", {0, 0}));
    content.SetAnchorMin({0, 1});
    content.SetAnchorMax({1, 1});
    content.SetPivot({0.5f, 1});
    content.SetAnchoredPosition({0, 0});
    scroll->content = &content;
    // The entry is a child of the view, not of the content, so the pattern row does not scroll
    // with the real ones. It is switched off below because it serves only as the wheel's prefab.
    SceneObject& entry = TemplateChild(view, "Entry", {300, kWheelEntry});
    Label(TemplateChild(entry, "Label", {300, kWheelEntry}), "").color = engine::Color::black();
    entry.AddComponent<MScrollItem>();
    entry.SetActive(false);

    auto* wheel = view.AddComponent<MScrollRect>();
    wheel->scrollRectType = kind;
    wheel->mItemPrefab = &entry;
    wheel->mScrollRect = scroll;
    wheel->mContainerTrans = &content;
    wheel->MinValue = 0;
    wheel->MaxValue = largest;
    return *wheel;
}

void BuildScrollViewRuler(SceneObject& root) {
    engine::RectTransform::Of(root).SetSizeDelta({800, 520});
    root.AddComponent<engine::Image>()->color = {0.97f, 0.97f, 0.97f, 1};
    auto* ruler = root.AddComponent<ScrollViewRuler>();
    ruler->FirstScrollRect =
        &Wheel(root, "FirstScrollRect", {-170, -60}, ScrollRectType::Main_M, ScrollViewRuler::kLargestMetres);
    // Centimetres stop at 99, since 100 would be one more metre on the first wheel.
    ruler->SecondScrollRect = &Wheel(root, "SecondScrollRect", {170, -60}, ScrollRectType::Assistant_CM, 99);
    ruler->ButtonCM = &TextButton(root, "ButtonCM", {200, 90}, {-110, 200}, "m / cm");
    ruler->ButtonINCH = &TextButton(root, "ButtonINCH", {200, 90}, {110, 200}, "ft / in");
}

void BuildPanelSetFovType(SceneObject& root) {
    engine::RectTransform::Of(root).SetSizeDelta({900, 640});
    root.AddComponent<engine::Image>()->color = {0.97f, 0.97f, 0.97f, 1};
    auto* picker = root.AddComponent<SelectTool>();
    SceneObject& view = TemplateChild(root, "Scroll View", {700, 3 * kPickerEntry}, {0, 40});
    view.AddComponent<engine::Image>()->color = {1, 1, 1, 1};
    auto* scroll = view.AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    // The viewport's pivot is its top, so a content at local y = k entries shows entry k in the
    // middle row: the entry template stays as the empty row above entry 0, and the padding below
    // lets the last entry reach the middle.
    engine::RectTransform& viewport = engine::RectTransform::Of(TemplateChild(view, "Viewport", {0, 0}));
    viewport.SetAnchorMin({0, 0});
    viewport.SetAnchorMax({1, 1});
    viewport.SetPivot({0.5f, 1});
    viewport.SetAnchoredPosition({0, 0});
    scroll->viewport = &viewport;
    SceneObject& entries = TemplateChild(*viewport.gameObject(), "Content", {0, 0});
    engine::RectTransform& content = engine::RectTransform::Of(entries);
    content.SetAnchorMin({0, 1});
    content.SetAnchorMax({1, 1});
    content.SetPivot({0.5f, 1});
    content.SetAnchoredPosition({0, 0});
    scroll->content = &content;
    auto* column = entries.AddComponent<engine::VerticalLayoutGroup>();
    // One row of padding completes the sum: with 5 entries the content is 100 + 500 + 100 = 700
    // high in a viewport of 300, so it can scroll by 400, which puts entry 4, the last, in the
    // middle row.
    column->padding.bottom = static_cast<int>(kPickerEntry);
    column->childAlignment = engine::TextAnchor::UpperCenter;
    // Makes the content as high as its rows and padding need, so the scroll range follows the
    // number of entries.
    entries.AddComponent<engine::ContentSizeFitter>()->verticalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    // The list's own touch area, so that drags reach the snapping handler rather than the view.
    entries.AddComponent<engine::Image>()->color = engine::Color::clear();
    // The row template, left empty and active on purpose: it takes up the blank row above entry 0.
    Label(TemplateChild(entries, "Text", {700, kPickerEntry}), "", 44).color = engine::Color::black();
    auto* list = entries.AddComponent<ScorllViewAutoHandler>();
    // Must equal the height of a row, or the list would snap to places between entries.
    list->itemanspace = kPickerEntry;
    picker->scorllViewAuto = list;
    picker->goback = &TextButton(root, "Button_Back", {300, 100}, {-180, -240}, SessionHub::Language("back"));
    picker->confirmbtn =
        &TextButton(root, "Button_Confirm", {300, 100}, {180, -240}, SessionHub::Language("sure"));
}

} // namespace

// Has to run before either template is instantiated by its name.
void RegisterRoomSetupTemplates() {
    engine::Resources::RegisterTemplate(ScrollViewRuler::kTemplate, BuildScrollViewRuler);
    engine::Resources::RegisterTemplate(SelectTool::kTemplate, BuildPanelSetFovType);
}

} // namespace app
