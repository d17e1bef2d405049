/*
 * Runs the overlay that holds the editor's confirmation panels, loading veil and save dialog.
 * Panels open through Open and close through ClosePanel, which also swap the main menu and
 * floating buttons out and back in. The save dialog hands its name and option to Button_Save,
 * which sends the design; the reply goes to OnSaveReply and, on success, to Saved. Button
 * listeners and backdrops last for one opening: OnEnable binds the buttons, while OnDisable
 * unbinds them and destroys the remaining backdrops.
 */
#include "scenes/LittleWindowsController.h"

#include "engine/core/Debug.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "framework/net/Error.h"
#include "scenes/InitScene.h"
#include "session/AutoSaveController.h"
#include "session/DataManager.h"
#include "session/DesignPhotoRecord.h"
#include "session/Interface.h"
#include "session/ResourceManager.h"
#include "shell/Dialog.h"
#include "shell/ExtensionMethods.h"
#include "shell/HUDShowErrMsg.h"
#include "shell/MessageInput.h"
#include "shell/SessionHub.h"
#include "shell/UIRoot.h"
#include "shell/WarningWindowClicked.h"

#include <memory>

namespace app {
namespace {

// Tolerates an empty reference, so a panel the scene did not assign is skipped.
void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// The backdrop and notice that tell the design is saved, under the root of the scene's UI.
void ShowSavedNotice() {
    UIRoot* root = UIRoot::Instance();
    engine::Transform* parent = root ? root->transform() : nullptr;
    auto* backdrop = Dialog::Open<WarningWindowClicked>("Prefabs/ClickToCancle", parent);
    engine::SceneObject* notice = engine::Resources::Instantiate("Prefabs/Common/Panel_Saved", parent);
    if (!backdrop || !notice) return;
    // Later siblings are drawn over earlier ones, so the notice goes last to stand in front of the
    // backdrop.
    notice->transform()->SetAsLastSibling();
    // The listener holds a Ref and tests it, as the notice may already be gone when the tap comes.
    backdrop->OnBackImageClicked.Add([notice = engine::Ref<engine::SceneObject>(notice)] {
        if (notice) engine::Destroy(notice.get());
    });
}

} // namespace

// Binds the closing buttons for this opening and keeps each listener's id in bound_. The overlay
// is switched on and off with each panel, so without the matching removal in OnDisable one press
// would run its action several times.
void LittleWindowsController::OnEnable() {
    const engine::Ref<LittleWindowsController> self(this);
    const std::pair<const engine::Ref<engine::Button>*, void (LittleWindowsController::*)()> closing[] = {
        {&button_CloseXifuWarning, &LittleWindowsController::CloseXiWarning},
        {&button_CloseCanChangeView, &LittleWindowsController::CloseCanChangeViewWarning},
        {&button_Wait, &LittleWindowsController::KeepProducts},
        {&button_Sure, &LittleWindowsController::ClearProducts}};
    for (const auto& [button, action] : closing)
        if (*button)
            bound_.emplace_back(*button, (*button)->onClick.Add([self, action] {
                if (self) (self.get()->*action)();
            }));
}

void LittleWindowsController::OnDisable() {
    for (const auto& [button, id] : bound_)
        if (button) button->onClick.Remove(id);
    bound_.clear();
    // ClosePanel only deactivates things, so a backdrop opened by BackdropBehind is swept up here;
    // left alone, it could still block taps at the next opening.
    for (int i = 0; i < transform()->childCount(); ++i)
        if (engine::Transform* child = transform()->GetChild(i); child->GetComponent<WarningWindowClicked>())
            engine::Destroy(child->gameObject());
}

// The assigned products controller comes before the singleton. When the menu or the UI root is
// missing, the other one is still switched.
void LittleWindowsController::ShowMenuAndFloatingButtons(bool show) const {
    const ProductsController* products =
        productsController ? productsController.get() : ProductsController::Instance();
    if (products && products->panel_Menu) products->panel_Menu->SetActive(show);
    if (UIRoot* root = UIRoot::Instance()) root->SetXuanfuAnNiuShow(show);
}

void LittleWindowsController::OpenForDialog() {
    ShowMenuAndFloatingButtons(false);
    gameObject()->SetActive(true);
}

void LittleWindowsController::CloseAndShowMenus() {
    gameObject()->SetActive(false);
    ShowMenuAndFloatingButtons(true);
}

void LittleWindowsController::BackdropBehind(engine::Transform& front, std::function<void()> onTap) {
    auto* backdrop = Dialog::Open<WarningWindowClicked>("Prefabs/ClickToCancle", transform());
    if (!backdrop) return;
    // Taking the front's index pushes the front one place up: with the front at 2, a backdrop that
    // came in after it moves to 2 and the front becomes 3, so the backdrop is drawn just beneath
    // it.
    backdrop->transform()->SetSiblingIndex(front.GetSiblingIndex());
    if (onTap) backdrop->OnBackImageClicked.Add(std::move(onTap));
}

// Checks the panel before anything is switched, so a missing one leaves the menus visible and
// usable. A tap on the backdrop runs the same method as the panel's harmless button, which for the
// clear-all question means keeping the products.
bool LittleWindowsController::Open(const engine::Ref<engine::SceneObject>& panel,
                                   void (LittleWindowsController::*onBackdrop)()) {
    if (!panel) {
        engine::Debug::LogError("LittleWindowsController: the scene gave no panel to open");
        return false;
    }
    OpenForDialog();
    panel->SetActive(true);
    BackdropBehind(*panel->transform(), [self = engine::Ref<LittleWindowsController>(this), onBackdrop] {
        if (self) (self.get()->*onBackdrop)();
    });
    return true;
}

void LittleWindowsController::ClosePanel(const engine::Ref<engine::SceneObject>& panel) {
    SetActive(panel, false);
    CloseAndShowMenus();
}

void LittleWindowsController::ShowClearAll() {
    // The flag is lowered only once the panel is really open, because KeepProducts and
    // ClearProducts, reached from that panel, are what raise it again.
    if (Open(panal_ClearAll, &LittleWindowsController::KeepProducts) && productsController)
        productsController->execute = false;
}

void LittleWindowsController::KeepProducts() {
    if (productsController) productsController->execute = true;
    ClosePanel(panal_ClearAll);
}

void LittleWindowsController::ClearProducts() {
    if (productsController) {
        productsController->execute = true;
        productsController->ClearAllProducts();
    }
    ClosePanel(panal_ClearAll);
}

void LittleWindowsController::ShowCloseXiFuWarning() {
    Open(panal_XifuWarning, &LittleWindowsController::CloseXiWarning);
}

void LittleWindowsController::CloseXiWarning() {
    ClosePanel(panal_XifuWarning);
}

void LittleWindowsController::CanChangeViewWarning() {
    Open(Panel_CanChangeView, &LittleWindowsController::CloseCanChangeViewWarning);
}

void LittleWindowsController::CloseCanChangeViewWarning() {
    ClosePanel(Panel_CanChangeView);
}

// The overlay is activated first because the dialog is created beneath it. Text reported by the
// dialog goes into saveName, which fills in the name the next time the dialog opens.
void LittleWindowsController::ShowSaveAndQuit() {
    OpenForDialog();
    const engine::Ref<LittleWindowsController> self(this);
    MessageInput* dialog = MessageInput::Show(
        "productName", ResourceManager::saveName(), "continueDesign", "saveProduct", transform(),
        [self] {
            if (self) self->Button_GoOn();
        },
        [self](const std::string& name, const std::string& option) {
            if (self) self->Button_Save(name, option);
        },
        [](const std::string& text) { ResourceManager::saveName() = text; });
    // Without a dialog there would be no button to leave by, so the opening is undone and the
    // menus return.
    if (!dialog) {
        CloseAndShowMenus();
        return;
    }
    BackdropBehind(*dialog->transform());
}

void LittleWindowsController::Button_GoOn() {
    CloseAndShowMenus();
}

// Hiding the veil switches off the whole overlay, including any panel or dialog open on it at that
// moment.
void LittleWindowsController::LoadingShow(bool show) {
    SetActive(panal_Loading, show);
    gameObject()->SetActive(show);
}

void LittleWindowsController::LoadingShow_2(bool show, bool) {
    LoadingShow(show);
    if (auto* dimming = GetComponent<engine::Image>()) dimming->color = {0, 0, 0, show ? 0.0f : kDimming};
}

// Starts a save unless one is running. An empty name only raises a toast and returns before
// saving_ is set, so the user can correct it and press again.
void LittleWindowsController::Button_Save(const std::string& name, const std::string& application) {
    if (saving_) {
        engine::Debug::LogWarning("the design is being saved: the press is ignored");
        return;
    }
    if (name.empty()) {
        UIRoot* root = UIRoot::Instance();
        if (auto* toast = Dialog::Open<HUDShowErrMsg>("ErrMsg", root ? root->transform() : nullptr))
            toast->Init(SessionHub::Language("emptyProductName"), kToastSeconds);
        return;
    }
    // Stays set until OnSaveReply; a second press in between would send the design twice.
    saving_ = true;
    savingVeil_ = engine::Resources::Instantiate("Prefabs/Common/Saving", transform());
    const Json record = DesignPhotoRecord::FromSession(name, application, PlacedProducts()).ToJson();
    // The reply's value comes before its result code; the code decides.
    auto val = std::make_shared<std::optional<Json>>();
    // The two callbacks share val: the value callback fills it and the result callback reads it.
    // If no value arrives it stays empty, which OnSaveReply treats as a reply without an id.
    Interface::Create()->createDesignPhoto(
        record,
        [self = engine::Ref<LittleWindowsController>(this), val](int err) {
            if (self) self->OnSaveReply(err, *val);
        },
        [val](const Json* value) {
            if (value) *val = *value;
        });
}

// Ends the save for either outcome. Success needs both an OK code and a non-empty design_photo_id;
// an OK reply without the id is handled as a failure, so IsSaved and the drafts stay untouched.
// saving_ is cleared first, so another attempt is possible after a failure.
void LittleWindowsController::OnSaveReply(int err, const std::optional<Json>& val) {
    saving_ = false;
    if (savingVeil_) engine::Destroy(savingVeil_.get());
    const std::string id =
        val ? ExtensionMethods::GetHashtableStringValue(&*val, "design_photo_id") : std::string();
    if (err != Nubo::ErrorDefine::OK || id.empty()) {
        // The channel has shown the refusal; the drafts stay, as the server does not have the design.
        engine::Debug::LogError(err != Nubo::ErrorDefine::OK
                                    ? "the design is not saved: the server answered " + std::to_string(err)
                                    : "the design is not saved: the reply names no design");
        CloseAndShowMenus();
        return;
    }
    Saved(id);
}

void LittleWindowsController::Saved(const std::string& id) {
    DataManager* hub = DataManager::Instance();
    if (AutoSaveController* saver = AutoSaveController::Instance()) saver->ResetSaveData();
    if (hub && hub->m_InterfaceData) {
        const std::string uid = ExtensionMethods::GetHashtableStringValue(&*hub->m_InterfaceData, "uid");
        // The file name is derived from the uid and may be refused; then nothing is deleted, and a
        // warning is logged only if there was a uid at all.
        if (const std::optional<std::string> file = DataManager::LocalDataName(uid))
            ResourceManager::DeleteFile(*file);
        else if (!uid.empty())
            engine::Debug::LogWarning(
                "the host's uid names no file in the data folder: nothing else is deleted");
    }
    IsSaved = true;
    // Only an empty id is filled in, so a later save does not replace the one already held.
    if (hub && hub->slide_page_id.empty()) hub->slide_page_id = id;
    ShowSavedNotice();
    CloseAndShowMenus();
    // Raised last, when the page id is set and the menus are back, so listeners meet the finished
    // state.
    if (hub && !hub->OnDesignSave.empty()) hub->OnDesignSave.Raise();
}

} // namespace app
