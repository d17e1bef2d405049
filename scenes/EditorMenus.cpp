/*
 * Builds the editor's menu and dialogs in code. Small helpers make labels, grey keys and white
 * cards; AddMenu and AddLittleWindows assemble them and store the buttons and panels in the fields
 * of their controllers. AddEditorMenus then links the two controllers with each other, with the
 * products and with the scene start. Object names and child order matter beyond this code, since
 * some objects are found by name or index.
 */
#include "scenes/EditorMenus.h"

#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/LittleWindowsController.h"
#include "scenes/MenuButtonsController.h"
#include "scenes/PanelManager.h"
#include "shell/SessionHub.h"
#include "shell/ShellTemplates.h"

#include <string>

namespace app {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;

constexpr Color kCard{1, 1, 1, 1};
constexpr Color kKey{0.9f, 0.9f, 0.9f, 1};
constexpr Color kInk{0.2f, 0.2f, 0.2f, 1};

// Adds centred text for a language key and returns it so that callers can change its colour. With
// raycastTarget off, a tap on the words reaches the graphic below, such as a key's image.
engine::Text& Label(SceneObject& element, const std::string& key, int fontSize = 48) {
    auto* label = element.AddComponent<engine::Text>();
    label->text = SessionHub::Language(key);
    label->fontSize = fontSize;
    label->color = kInk;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    return *label;
}

// Puts the image and the button on the object itself and the text in a stretched child. Click
// handlers are not attached here; the caller stores the returned button in its controller.
engine::Button* KeyButton(SceneObject& parent, const char* name, const std::string& key, Vector2 position,
                          Vector2 size = {440, 140}) {
    SceneObject& object = TemplateChild(parent, name, size, position);
    object.AddComponent<engine::Image>()->color = kKey;
    SceneObject& text = TemplateChild(object, "Text", {0, 0});
    Stretch(text);
    Label(text, key, 40);
    return object.AddComponent<engine::Button>();
}

// A white card with a question or notice; its buttons are added by the caller.
SceneObject& Card(SceneObject& parent, const char* name, const std::string& key, Vector2 size = {1400, 640}) {
    SceneObject& card = TemplateChild(parent, name, size);
    card.AddComponent<engine::Image>()->color = kCard;
    // At the default 1400 by 640 the text gets 1300 by 380 and is raised by 90, which leaves the
    // lower part of the card to the buttons that callers place at y -200.
    Label(TemplateChild(card, "Text", {size.x - 100, size.y - 260}, {0, 90}), key);
    card.SetActive(false);
    return card;
}

MenuButtonsController& AddMenu(SceneObject& canvas) {
    SceneObject* menu = SceneObject::Create("panel_Menu");
    menu->transform()->SetParent(canvas.transform(), false);
    engine::RectTransform& rect = engine::RectTransform::Of(*menu);
    // Anchors and pivot all lie at the middle of the right edge, so the position of -20 below
    // leaves a margin of 20 units to that edge.
    rect.SetAnchorMin({1, 0.5f});
    rect.SetAnchorMax({1, 0.5f});
    rect.SetPivot({1, 0.5f});
    rect.SetSizeDelta({480, 800});
    rect.SetAnchoredPosition({-20, 0});
    auto* buttons = menu->AddComponent<MenuButtonsController>();

    SceneObject& four = TemplateChild(*menu, "panal_FourButtons", {440, 640});
    buttons->panal_FourButtons = &four;
    // Keys are 140 high and placed 160 apart, which leaves 20 between neighbours; the three-button
    // column keeps the same spacing.
    buttons->button_Four_SceneAdjust =
        KeyButton(four, "button_Four_SceneAdjust", "menu_sceneAdjust", {0, 240});
    buttons->button_Four_AddProduct = KeyButton(four, "button_Four_AddProduct", "menu_addProduct", {0, 80});
    buttons->button_Four_EmptyEvery = KeyButton(four, "button_Four_EmptyEvery", "menu_clearAll", {0, -80});
    buttons->button_Four_SaveAndQuit = KeyButton(four, "button_Four_SaveAndQuit", "saveProduct", {0, -240});
    SceneObject& three = TemplateChild(*menu, "panal_ThreeButtons", {440, 480});
    buttons->panal_ThreeButtons = &three;
    buttons->button_Three_AddProduct =
        KeyButton(three, "button_Three_AddProduct", "menu_addProduct", {0, 160});
    buttons->button_Three_EmptyEvery = KeyButton(three, "button_Three_EmptyEvery", "menu_clearAll", {0, 0});
    buttons->button_Three_SaveAndQuit =
        KeyButton(three, "button_Three_SaveAndQuit", "saveProduct", {0, -160});
    three.SetActive(false);

    // The third child: the warning, over the middle of the screen, transparent until shown.
    SceneObject& warning = TemplateChild(*menu, "Text_Warning", {1600, 120}, {-1000, 0});
    Label(warning, {}).color = {0, 0, 0, 0};

    // FreeLookController looks up this key, both SaveAndQuit keys and Button_resetFreeLook by name
    // below the menu, so a renamed object would no longer be hidden or shown with free look.
    buttons->button_Quit = KeyButton(*menu, "button_Quit", "quit", {0, -480});
    buttons->Button_resetFreeLook = KeyButton(*menu, "Button_resetFreeLook", "back", {0, 480});
    // FreeLookController shows this key while free look is on and sets its click handler then.
    buttons->Button_resetFreeLook->gameObject()->SetActive(false);
    return *buttons;
}

LittleWindowsController& AddLittleWindows(SceneObject& canvas, ProductsController& products) {
    SceneObject* object = SceneObject::Create("LittleWindowsController");
    object->transform()->SetParent(canvas.transform(), false);
    Stretch(*object);
    object->AddComponent<engine::Image>()->color = {0, 0, 0, LittleWindowsController::kDimming};
    auto* windows = object->AddComponent<LittleWindowsController>();
    windows->productsController = &products;

    SceneObject& clearAll = Card(*object, "panal_ClearAll", "tip_clearAll");
    windows->panal_ClearAll = &clearAll;
    // Keys 440 wide at -300 and 300 leave 160 between them: one ends at -80, the other begins at
    // 80.
    windows->button_Wait = KeyButton(clearAll, "button_Wait", "keepProducts", {-300, -200});
    windows->button_Sure = KeyButton(clearAll, "button_Sure", "clearProducts", {300, -200});
    SceneObject& snapping = Card(*object, "panal_XifuWarning", "tip_xifu");
    windows->panal_XifuWarning = &snapping;
    windows->button_CloseXifuWarning = KeyButton(snapping, "button_CloseXifuWarning", "gotIt", {0, -200});
    SceneObject& views = Card(*object, "Panel_CanChangeView", "tip_canChangeView");
    windows->Panel_CanChangeView = &views;
    windows->button_CloseCanChangeView = KeyButton(views, "button_CloseCanChangeView", "gotIt", {0, -200});
    SceneObject& loading = TemplateChild(*object, "panal_Loading", {1000, 200});
    // There is no card here, so the text is white to stand out on the dimmed backdrop.
    Label(loading, "Wait").color = Color::white();
    loading.SetActive(false);
    windows->panal_Loading = &loading;
    // Bound when shown; hidden until a panel, dialog or veil opens.
    object->SetActive(false);
    return *windows;
}

// A tap-blocking card over the whole screen with a line of text.
void BuildNotice(SceneObject& root, const char* key) {
    Stretch(root);
    // Transparent, but still a full-screen graphic that catches the taps beside the card.
    root.AddComponent<engine::Image>()->color = {0, 0, 0, 0};
    SceneObject& card = TemplateChild(root, "Panel", {1200, 360});
    card.AddComponent<engine::Image>()->color = kCard;
    Label(TemplateChild(card, "Text", {1100, 300}), key);
}

} // namespace

void AddEditorMenus(SceneObject& canvas, UIRoot& root, ProductsController& products, InitScene& init) {
    engine::Resources::RegisterTemplate("Prefabs/Common/Saving",
                                        [](SceneObject& veil) { BuildNotice(veil, "tip_saveing_dot_exit"); });
    engine::Resources::RegisterTemplate("Prefabs/Common/Panel_Saved", [](SceneObject& notice) {
        BuildNotice(notice, "designSaved");
        // Taps reach the backdrop behind the notice, which takes it away.
        notice.GetComponent<engine::Image>()->raycastTarget = false;
        // Child 0 is the card made by BuildNotice. Label has already taken its text out of the
        // raycast, so after this no graphic in the notice catches a tap.
        notice.transform()->GetChild(0)->GetComponent<engine::Image>()->raycastTarget = false;
    });
    // The session's dialogs (the channel's warning on a refused save among them) lie over the editor.
    if (auto* rootCanvas = root.GetComponent<engine::Canvas>()) rootCanvas->sortingOrder = 1;
    SceneObject::Create("PanelManager")->AddComponent<PanelManager>();
    MenuButtonsController& menu = AddMenu(canvas);
    LittleWindowsController& windows = AddLittleWindows(canvas, products);
    menu.littleWindowsController = &windows;
    // FreeLookController reads this field in its Start to find the menu, so it has to be set by
    // then.
    products.panel_Menu = menu.gameObject();
    init.menuButtons = &menu;
    init.littleWindowsController = &windows;
}

} // namespace app
