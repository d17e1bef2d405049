/*
 * Builds the interface for adjusting the room: a panel with tabs and lists for wall, floor and
 * curtain, a group of floating buttons at the left edge, and a warning banner. The helpers create
 * objects and return the component or object, which the two Add functions store in
 * ConfigButtonEvent and SusToggle, where the behaviour lives. AddSceneAdjust runs it all and also
 * registers the templates for variant buttons and the render-settings panel. References are read
 * from the products and init objects once, during the call, so these must be filled beforehand.
 */
#include "scenes/SceneAdjust.h"

#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "scenes/ConfigButton.h"
#include "scenes/ConfigButtonEvent.h"
#include "scenes/RenderSettingController.h"
#include "scenes/SusToggle.h"
#include "shell/SessionHub.h"
#include "shell/ShellTemplates.h"

#include <string>

namespace app {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;

constexpr Color kPanel{1, 1, 1, 0.95f};
constexpr Color kKey{0.9f, 0.9f, 0.9f, 1};
constexpr Color kInk{0.2f, 0.2f, 0.2f, 1};

// Unlike a text put on the object itself, this makes a child named "Text" and returns its
// component, so that a caller can recolour it or keep it. Touches pass through it.
engine::Text& Label(SceneObject& parent, const std::string& text, Vector2 size, Vector2 position = {0, 0},
                    int fontSize = 36) {
    auto* label = TemplateChild(parent, "Text", size, position).AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = kInk;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    return *label;
}

// The key is looked up in the current language for the caption; the name is the object's own and
// is not translated.
engine::Button& KeyButton(SceneObject& parent, const char* name, const std::string& key, Vector2 position,
                          Vector2 size = {200, 120}) {
    SceneObject& object = TemplateChild(parent, name, size, position);
    object.AddComponent<engine::Image>()->color = kKey;
    Label(object, SessionHub::Language(key), size, {0, 0}, 28);
    return *object.AddComponent<engine::Button>();
}

// A toggle whose first child is its normal graphic and its second the graphic shown while on.
engine::Toggle& TwoFacedToggle(SceneObject& parent, const char* name, Vector2 position, Vector2 size) {
    SceneObject& object = TemplateChild(parent, name, size, position);
    // Fully clear, it covers the toggle's whole area while the two children draw what is seen.
    object.AddComponent<engine::Image>()->color = {0, 0, 0, 0};
    TemplateChild(object, "Background", size).AddComponent<engine::Image>()->color = kKey;
    SceneObject& check = TemplateChild(object, "Checkmark", size);
    check.AddComponent<engine::Image>()->color = {0.12f, 0.5f, 1, 1};
    // Hidden at first to match a toggle that is off.
    check.SetActive(false);
    return *object.AddComponent<engine::Toggle>();
}

// The variant button: the toggle with the icon on the first child, the label on the second.
void BuildVariantButton(SceneObject& root) {
    // The parts fill the 250 height exactly, measured from the centre: the toggle, 210 high at y
    // 20, spans -85 to 125, and the label, 40 high at -105, spans -125 to -85.
    engine::RectTransform::Of(root).SetSizeDelta({180, 250});
    SceneObject& toggle = TemplateChild(root, "Toggle", {180, 210}, {0, 20});
    toggle.AddComponent<engine::Image>()->color = Color::white();
    toggle.AddComponent<engine::Toggle>();
    Label(root, "", {180, 40}, {0, -105}, 26);
}

void BuildRenderSetting(SceneObject& root) {
    engine::RectTransform::Of(root).SetSizeDelta({1200, 760});
    root.AddComponent<engine::Image>()->color = kPanel;
    auto* panel = root.AddComponent<RenderSettingController>();
    // These texts are both the captions and the values handed to the callbacks, so they are not
    // translated; changing one changes what Init must be given to find it.
    panel->floorTexture = {"board", "oak", "tile"};
    panel->light_direction = {"top", "left", "right"};
    SceneObject& row = TemplateChild(root, "Panel_Brightness", {1100, 160}, {0, 260});
    Label(row, SessionHub::Language("propertyBrightness"), {260, 120}, {-410, 0});
    SceneObject& slider = TemplateChild(row, "Slider", {520, 60}, {-20, 0});
    slider.AddComponent<engine::Image>()->color = kKey;
    auto* bar = slider.AddComponent<engine::Slider>();
    // The slider shows ten times the factor, so 20 allows a brightness of up to 2.
    bar->SetMaxValue(20);
    panel->slider_brightness = bar;
    panel->text_value = &Label(row, "", {140, 120}, {320, 0});
    panel->button_reset = &KeyButton(row, "button_reset", "propertyReset", {470, 0}, {160, 100});
    // Adds one toggle per text in list order, which the controller relies on when it pairs toggle
    // i with text i. The toggles are 300 wide and 360 apart: three stand at x -360, 0 and 360. A
    // fourth would stand at 720, beyond the row's edge at 550.
    const auto AddGroup = [&root](const char* name, const std::vector<std::string>& texts, float y,
                                  std::vector<engine::Ref<engine::Toggle>>& toggles) {
        SceneObject& group = TemplateChild(root, name, {1100, 160}, {0, y});
        // The shared group lets only one toggle of the row be on at a time.
        auto* only = group.AddComponent<engine::ToggleGroup>();
        float x = -360;
        for (const std::string& text : texts) {
            engine::Toggle& toggle = TwoFacedToggle(group, text.c_str(), {x, 0}, {300, 120});
            Label(*toggle.gameObject(), text, {300, 120});
            toggle.SetGroup(only);
            toggles.emplace_back(&toggle);
            x += 360;
        }
    };
    AddGroup("Panel_FloorTexture", panel->floorTexture, 40, panel->toggles);
    AddGroup("Panel_LightDirection", panel->light_direction, -180, panel->toggles2);
}

// One option's list: the scroll content three levels down the first child, the caption on the second.
SceneObject& AddList(SceneObject& parent, const char* name, const std::string& caption) {
    // The parts share the 340 height without overlap: the scroll view, 280 high at y -30, spans
    // -170 to 110, and the title, 60 high at 140, spans 110 to 170.
    SceneObject& list = TemplateChild(parent, name, {1400, 340});
    SceneObject& content = TemplateChild(
        TemplateChild(TemplateChild(list, "Scroll View", {1400, 280}, {0, -30}), "Viewport", {1400, 280}),
        "Content", {1400, 280});
    auto* grid = content.AddComponent<engine::GridLayoutGroup>();
    // The same size as the root of the variant button template, so change both together. Six cells
    // fit across 1400, as 6 x 180 + 5 x 30 = 1230; a seventh would need 1440.
    grid->cellSize = {180, 250};
    grid->spacing = {30, 0};
    content.AddComponent<engine::ToggleGroup>();
    Label(TemplateChild(list, "Title", {1400, 60}, {0, 140}), caption, {1400, 60});
    list.SetActive(false);
    return list;
}

// Returns the toggle that acts as the tab; its caption sits in the lower half and its icon in the
// upper half of the 120 height.
engine::Toggle& Tab(SceneObject& bar, const char* name, const std::string& key, float x) {
    SceneObject& tab = TemplateChild(bar, name, {300, 120}, {x, 0});
    tab.AddComponent<engine::Image>()->color = Color::white();
    Label(tab, SessionHub::Language(key), {300, 60}, {0, -25}, 30);
    TemplateChild(tab, "Icon", {60, 60}, {0, 25}).AddComponent<engine::Image>()->color = kInk;
    return *tab.AddComponent<engine::Toggle>();
}

// Builds the panel and gives its component each part it works with, then leaves the panel hidden.
void AddAdjustPanel(UIRoot& root, ProductsController& products, InitScene& init, engine::Image& banner) {
    SceneObject& panel = TemplateChild(*root.gameObject(), "panal_SceneAdjust", {0, 0});
    engine::RectTransform& stretch = engine::RectTransform::Of(panel);
    // With a size of 0 and anchors at opposite corners, the panel takes the full size of the root
    // and follows it.
    stretch.SetAnchorMin({0, 0});
    stretch.SetAnchorMax({1, 1});
    auto* adjust = panel.AddComponent<ConfigButtonEvent>();
    // The tab bar slides down from the top edge; the lists slide out below it, from its left part.
    SceneObject& bar = TemplateChild(panel, "anim_parent", {1600, 160});
    engine::RectTransform& top = engine::RectTransform::Of(bar);
    top.SetAnchorMin({0.5f, 1});
    top.SetAnchorMax({0.5f, 1});
    bar.AddComponent<engine::Image>()->color = kPanel;
    // The tabs are 300 wide and stand 320 apart, which leaves gaps of 20.
    adjust->button_Wall = &Tab(bar, "button_Wall", "adjust_wall", -600);
    adjust->button_Floor = &Tab(bar, "button_Floor", "adjust_floor", -280);
    adjust->button_Window = &Tab(bar, "button_Window", "adjust_curtain", 40);
    adjust->button_Return = &KeyButton(bar, "button_Return", "back", {650, 0});
    // A child of the bar, so the lists move along with it when it slides.
    SceneObject& lists = TemplateChild(bar, "anim_child", {1450, 340});
    engine::RectTransform& below = engine::RectTransform::Of(lists);
    below.SetAnchorMin({0, 0.5f});
    below.SetAnchorMax({0, 0.5f});
    // With pivot and anchor both at the left, the position of the lists is that of their left
    // edge, whatever their width.
    below.SetPivot({0, 0.5f});
    lists.AddComponent<engine::Image>()->color = kPanel;
    // The three lists lie in the same place and are all hidden at first; two shown together would
    // cover each other.
    adjust->panal_Wall = &AddList(lists, "panal_Wall", SessionHub::Language("adjust_wall"));
    adjust->panal_Floor = &AddList(lists, "panal_Floor", SessionHub::Language("adjust_floor"));
    adjust->panal_Window = &AddList(lists, "panal_Window", SessionHub::Language("adjust_curtain"));
    adjust->anim_parent = &engine::RectTransform::Of(bar);
    adjust->anim_child = &engine::RectTransform::Of(lists);
    adjust->panal_Parent = &panel;
    // Taken as it is now: a menu panel set on the products object later would not reach this
    // component.
    adjust->panal_Menu = products.panel_Menu;
    if (init.littleWindowsController)
        adjust->panal_LittleWindows = init.littleWindowsController->gameObject();
    adjust->background = init.image;
    adjust->warningImage = &banner;
    panel.SetActive(false);
    // The menu buttons get the hidden panel as their own reference; without them it is still built
    // and stays inactive.
    if (init.menuButtons) init.menuButtons->panal_SceneAdjust = &panel;
}

// A notice over the group's side of the screen with a line of text, hidden until it slides.
engine::Image& Notice(SceneObject& parent, const char* name, const char* key, Vector2 position) {
    SceneObject& notice = TemplateChild(parent, name, {900, 110}, position);
    auto* image = notice.AddComponent<engine::Image>();
    image->color = {0, 0, 0, 0.6f};
    image->raycastTarget = false;
    Label(notice, SessionHub::Language(key), {900, 110}).color = Color::white();
    notice.SetActive(false);
    return *image;
}

// Builds the floating group at the left edge: a column of buttons that has an open and a closed
// place, the toggle beside it, and the two notices.
void AddFloatingButtons(UIRoot& root, InitScene& init) {
    SceneObject& group = TemplateChild(*root.gameObject(), "SusToggle", {240, 1000});
    engine::RectTransform& side = engine::RectTransform::Of(group);
    side.SetAnchorMin({0, 0.5f});
    side.SetAnchorMax({0, 0.5f});
    side.SetPivot({0, 0.5f});
    side.SetAnchoredPosition({20, -60});
    // Added first so that its start records the notices as the scene made them.
    auto* sus = group.AddComponent<SusToggle>();
    SceneObject& buttons = TemplateChild(group, "panal_buttons", {200, 800}, {-400, 80});
    sus->panal_buttons = buttons.transform();
    // The closed place is read from the column as built, so moving the column above needs no
    // second change here.
    sus->p_Close = buttons.transform()->localPosition;
    // Counted from the group's pivot at its left edge, 120 is the middle of the 240 width, so the
    // column, 200 wide, then spans 20 to 220.
    sus->p_Open = {120, 80, 0};
    // The column steps down by 150 from y 320 to -280; with buttons 120 high that leaves gaps of
    // 30.
    sus->xifuToggle = &TwoFacedToggle(buttons, "xifuToggle", {0, 320}, {200, 120});
    Label(*sus->xifuToggle->gameObject(), SessionHub::Language("float_snap"), {200, 120}, {0, 0}, 28);
    sus->rendersetting = &KeyButton(buttons, "rendersetting", "float_render", {0, 170});
    sus->showProductsList = &KeyButton(buttons, "showProductsList", "float_list", {0, 20});
    sus->freebutton = &KeyButton(buttons, "freebutton", "float_freeLook", {0, -130});
    sus->normalbutton = &KeyButton(buttons, "normalbutton", "float_endLook", {0, -130});
    // This button shares its place with freebutton, so only one of the two may be active at a
    // time; freebutton is shown first.
    sus->normalbutton->gameObject()->SetActive(false);
    sus->clearAll = &KeyButton(buttons, "clearAll", "menu_clearAll", {0, -280});
    SceneObject& total = TemplateChild(group, "totalToggle", {120, 120}, {-60, 80});
    total.AddComponent<engine::Image>()->color = kKey;
    sus->totalToggle = total.AddComponent<engine::Toggle>();
    sus->icon_TotalToggle = TemplateChild(total, "Icon", {60, 60}).AddComponent<engine::Image>();
    sus->icon_TotalToggle->color = Color::black();
    // Touches on the icon go through to the toggle's own image behind it.
    sus->icon_TotalToggle->raycastTarget = false;
    sus->littleWindowsController = init.littleWindowsController;
    // The notices slide up from below the group's middle.
    sus->xifu_Close = &Notice(*root.gameObject(), "xifu_Close", "tip_snapOff", {0, 300});
    // Both notices hang from the root rather than the group, so their positions are not tied to
    // the group's narrow area at the left edge.
    sus->xifu_Open = &Notice(*root.gameObject(), "xifu_Open", "tip_snapOn", {0, 100});
}

} // namespace

// The banner has to come first, because the adjust panel's component takes a reference to its
// image.
void AddSceneAdjust(UIRoot& root, ProductsController& products, InitScene& init) {
    engine::Resources::RegisterTemplate("Button", BuildVariantButton);
    engine::Resources::RegisterTemplate(RenderSettingController::kTemplate, BuildRenderSetting);
    SceneObject& banner = TemplateChild(*root.gameObject(), "warningImage", {1000, 120}, {0, 420});
    auto* image = banner.AddComponent<engine::Image>();
    // The banner stays active but is invisible: image and text both start with alpha 0, so both
    // must be raised for it to be read.
    image->color = {0, 0, 0, 0};
    image->raycastTarget = false;
    Label(banner, "", {1000, 120}, {0, 0}, 44).color = {1, 1, 1, 0};
    AddAdjustPanel(root, products, init, *image);
    AddFloatingButtons(root, init);
}

} // namespace app
