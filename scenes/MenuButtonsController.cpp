/*
 * Connects the main menu's buttons to their actions and shows its fading warning. Start binds the
 * buttons of both layouts to shared methods; quitting, clearing and saving then go through the
 * small windows overlay, while adding a product opens the catalogue kept by PanelManager. Quitting
 * asks a different question depending on the overlay's IsSaved, and the unsaved one can lead on
 * into SaveAndQuit. The warning runs as a single routine, whose handle is IEnum1.
 */
#include "scenes/MenuButtonsController.h"

#include "editing/ProductsController.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "scenes/PanelManager.h"
#include "session/AutoSaveController.h"
#include "session/Bridging.h"
#include "shell/MessageNoTitle.h"
#include "shell/UIRoot.h"

namespace app {
namespace {

void Deselect() {
    if (ProductsController* products = ProductsController::Instance()) products->SetCurrentProduct(nullptr);
}

void Leave() {
    if (AutoSaveController* saver = AutoSaveController::Instance()) saver->ResetSaveData();
    Bridging::CallIosMethod("ExitTolka", "");
}

} // namespace

// Binds in Start, not on enabling, because SceneAdjust deactivates this object: binding at each
// return would pile up listeners. Buttons the scene left out are skipped.
void MenuButtonsController::Start() {
    const engine::Ref<MenuButtonsController> self(this);
    const std::pair<engine::Ref<engine::Button>, void (MenuButtonsController::*)()> bindings[] = {
        {button_Quit, &MenuButtonsController::QuitApp},
        {button_Four_SceneAdjust, &MenuButtonsController::SceneAdjust},
        {button_Four_AddProduct, &MenuButtonsController::AddProduct},
        {button_Three_AddProduct, &MenuButtonsController::AddProduct},
        {button_Four_EmptyEvery, &MenuButtonsController::EmptyEvery},
        {button_Three_EmptyEvery, &MenuButtonsController::EmptyEvery},
        {button_Four_SaveAndQuit, &MenuButtonsController::SaveAndQuit},
        {button_Three_SaveAndQuit, &MenuButtonsController::SaveAndQuit}};
    for (const auto& [button, action] : bindings)
        if (button)
            button->onClick.Add([self, action] {
                if (self) (self.get()->*action)();
            });
}

void MenuButtonsController::OnDisable() {
    // Whatever stage the fade has reached, the text is made transparent, so no half-faded warning
    // is there when the menu returns.
    if (engine::Text* warning = WarningText()) warning->color.a = 0;
}

// Callers test this before changing anything, so a scene without the overlay keeps its menus and
// its selection.
bool MenuButtonsController::HasWindows() const {
    if (!littleWindowsController)
        engine::Debug::LogError("MenuButtonsController: the scene gave no small windows");
    return static_cast<bool>(littleWindowsController);
}

// Both questions offer Leave first. The second answer is to stay when the design is saved, and to
// open the save dialog when it is not.
void MenuButtonsController::QuitApp() {
    if (!HasWindows()) return;
    LittleWindowsController& windows = *littleWindowsController;
    windows.OpenForDialog();
    const engine::Ref<LittleWindowsController> shown(&windows);
    const engine::Ref<MenuButtonsController> self(this);
    auto stay = [shown] {
        if (shown) shown->CloseAndShowMenus();
    };
    MessageNoTitle* question = windows.IsSaved
                                   ? MessageNoTitle::Show("tip_exitEditor", "quit", "continueDesign",
                                                          windows.transform(), Leave, stay)
                                   : MessageNoTitle::Show("tip_not_save_prod_exit", "exitDirectly",
                                                          "saveProduct", windows.transform(), Leave, [self] {
                                                              if (self) self->SaveAndQuit();
                                                          });
    if (!question) {
        windows.CloseAndShowMenus();
        return;
    }
    // A tap beside the question means stay. The question is destroyed here because closing the
    // overlay only hides it, and it would reappear with the next panel.
    windows.BackdropBehind(*question->transform(), [stay, asked = engine::Ref<MessageNoTitle>(question)] {
        if (asked) engine::Destroy(asked->gameObject());
        stay();
    });
}

// Swaps the menu for the adjust panel. The panel is checked first, since hiding the menu without
// it would leave the user with no controls.
void MenuButtonsController::SceneAdjust() {
    if (!panal_SceneAdjust) {
        engine::Debug::LogWarning("MenuButtonsController: the scene has no scene-adjust panel");
        return;
    }
    if (ProductsController* products = ProductsController::Instance()) products->execute = false;
    panal_SceneAdjust->SetActive(true);
    gameObject()->SetActive(false);
    if (UIRoot* root = UIRoot::Instance()) root->SetXuanfuAnNiuShow(false);
}

void MenuButtonsController::AddProduct() {
    Deselect();
    PanelManager* manager = PanelManager::Instance();
    if (!manager) {
        engine::Debug::LogError("MenuButtonsController: the scene keeps no catalogue panel: nothing opens");
        return;
    }
    if (manager->productPanel) {
        manager->productPanel->gameObject()->SetActive(true);
        return;
    }
    // The catalogue is put under the menu's parent, so hiding the menu does not hide it too. If
    // none was created, the next press tries again.
    manager->productPanel = ProductPanel::Show(transform()->parent(), ProductItemType::Normal);
}

void MenuButtonsController::EmptyEvery() {
    if (HasWindows()) littleWindowsController->ShowClearAll();
}

void MenuButtonsController::SaveAndQuit() {
    if (!HasWindows()) return;
    Deselect();
    // Coming from the quit question, the overlay is still open with that question's backdrop.
    // Switching it off runs its OnDisable, which destroys the backdrop, before ShowSaveAndQuit
    // switches it on again; the reverse order would hide the new dialog.
    littleWindowsController->gameObject()->SetActive(false);
    littleWindowsController->ShowSaveAndQuit();
}

void MenuButtonsController::InitMenuPanal(bool b) {
    if (panal_FourButtons) panal_FourButtons->SetActive(b);
    if (panal_ThreeButtons) panal_ThreeButtons->SetActive(!b);
}

// The text is found by position, so the order of the menu's children must be kept.
engine::Text* MenuButtonsController::WarningText() const {
    engine::Transform* child = transform()->GetChild(kWarningChild);
    return child ? child->GetComponent<engine::Text>() : nullptr;
}

void MenuButtonsController::NoFloorWarning(const std::string& text) {
    engine::Text* warning = WarningText();
    if (!warning) {
        engine::Debug::LogError("MenuButtonsController: the menu has no warning text: " + text);
        return;
    }
    // Two fades running on the same text would each pull the colour down and shorten the warning.
    StopRoutine(IEnum1);
    warning->text = text;
    warning->color = {0, 0, 0, 1};
    IEnum1 = StartRoutine(FadeWarning(warning));
}

engine::Routine MenuButtonsController::FadeWarning(engine::Ref<engine::Text> warning) {
    while (warning) {
        co_await engine::NextFrame{};
        // The text may have been destroyed while the routine waited for the frame.
        if (!warning) break;
        engine::Color& color = warning->color;
        const float step = engine::Time::deltaTime() * kFadeRate;
        color = engine::Color::Lerp(color, {0, 0, 0, 0}, step);
        if (color.a <= kFadeEnd) {
            color.a = 0;
            break;
        }
    }
    IEnum1 = 0;
}

} // namespace app
