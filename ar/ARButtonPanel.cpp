/*
 * Drives the buttons of the AR view: which group is shown, what the return button does, and how a
 * picture becomes a saved design. SetState is the centre; it is called by the button handlers and
 * by the selection callback registered in OnEnable. Taking a picture runs through TakePicture,
 * Pause and On_Save1 into SaveChain, which uploads, registers and records the photo before
 * Button_Save_Back sends the design. The flag capturing spans that path and refuses a second
 * picture, so each way out has to clear it and set the AR view running again.
 */
#include "ar/ARButtonPanel.h"

#include "ar/DravelAR.h"
#include "ar/LocalTime.h"
#include "ar/MCamera.h"
#include "catalogue/ProductItem.h"
#include "catalogue/ProductPanel.h"
#include "editing/ProductItemType.h"
#include "editing/ProductsController.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/InitScene.h"
#include "scenes/PanelManager.h"
#include "session/DataManager.h"
#include "session/DesignPhotoRecord.h"
#include "session/ResourceManager.h"
#include "session/ResourceTool.h"
#include "session/SceneDataController.h"
#include "session/Uploads.h"
#include "shell/DelayedMessage.h"
#include "shell/Dialog.h"
#include "shell/EventManager.h"
#include "shell/HUDShowErrMsg.h"
#include "shell/MessageInput.h"
#include "shell/MessageNoTitle.h"
#include "shell/SessionHub.h"
#include "shell/UIRoot.h"
#include "shell/WarningMessage.h"
#include "shell/WarningWindowClicked.h"

#include <cmath>

namespace app {
namespace {

// Takes a null reference and does nothing, so callers need not check parts that a scene leaves
// unset.
template <class T> void SetShown(const engine::Ref<T>& element, bool shown) {
    if (element) element->gameObject()->SetActive(shown);
}

// Null when there is no UIRoot; the callers pass that on as the parent.
engine::Transform* RootCanvas() {
    UIRoot* root = UIRoot::Instance();
    return root ? root->transform() : nullptr;
}

void ShowFailedUpload() {
    WarningMessage::Show(SessionHub::Language("failedupload"), RootCanvas(), {0, 0, 0}, true, 5, {});
}

} // namespace

// Hides all three groups and then shows the one that fits, so two are never visible together;
// CheckPanelIng shows none. Besides the buttons it sets the label of the return button and, for
// placing and placed, whether ProductsController executes. States that do not name one of these
// leave it as it was.
void ARButtonPanel::SetState(ARStatue s) {
    SetShown(buttonPanelOne, false);
    SetShown(buttonPanelTwo, false);
    SetShown(buttonPanelFour, false);
    ProductsController* products = ProductsController::Instance();
    const auto hideMarker = [this] {
        if (testAr && testAr->ScanTip) testAr->ScanTip->SetActive(false);
    };
    switch (s) {
    case ARStatue::CheckPanelIng:
        break;
    case ARStatue::CheckPanelEnd:
        SetShown(buttonPanelOne, true);
        hideMarker();
        SetLabel("quit");
        break;
    // Both states of placing share a group; they differ in the toggle's status and in the label.
    // Execution is off for both and comes back on with ProductPlaced.
    case ARStatue::CantPlace:
    case ARStatue::CanPlace:
        SetShown(buttonPanelTwo, true);
        if (buttonPanelTwo && buttonPanelTwo->Toggle_Place)
            buttonPanelTwo->Toggle_Place->SetStatus(s == ARStatue::CanPlace);
        if (products) products->execute = false;
        SetLabel(s == ARStatue::CanPlace ? "cancle" : "quit");
        break;
    case ARStatue::ProductPlaced:
        SetShown(buttonPanelOne, true);
        hideMarker();
        if (products) products->execute = true;
        SetLabel("quit");
        break;
    case ARStatue::End:
        SetShown(buttonPanelFour, true);
        SetLabel("back");
        break;
    }
    // Return reads this to choose its action, so it has to agree with the group shown above.
    _state = s;
}

// Takes a language key, not the text itself. Without a button or a text on it the call does
// nothing.
void ARButtonPanel::SetLabel(const char* key) {
    auto* label =
        Button_Return ? Button_Return->gameObject()->GetComponentInChildren<engine::Text>(true) : nullptr;
    if (label) label->text = SessionHub::Language(key);
}

void ARButtonPanel::Start() {
    const engine::Ref<ARButtonPanel> self(this);
    // Connects a button, if there is one, to a member function. The click closure copies self,
    // because it runs long after Start has returned, and tests it in case the panel is gone by
    // then.
    const auto bind = [&self](const engine::Ref<engine::Button>& button, void (ARButtonPanel::*handler)()) {
        if (button)
            button->onClick.Add([self, handler] {
                if (self) (self.get()->*handler)();
            });
    };
    if (buttonPanelOne) {
        bind(buttonPanelOne->Button_AddProduct, &ARButtonPanel::OnAddProduct);
        bind(buttonPanelOne->Button_TakePicture, &ARButtonPanel::OnTakePicture);
    }
    if (buttonPanelTwo) bind(buttonPanelTwo->Button_Place, &ARButtonPanel::On_Place);
    if (buttonPanelFour) {
        bind(buttonPanelFour->Button_Save, &ARButtonPanel::On_Save);
        // Both forms of the save button lead to the same handler.
        bind(buttonPanelFour->Button_Save_Select, &ARButtonPanel::On_Save);
    }
    bind(Button_Return, &ARButtonPanel::Return);
}

void ARButtonPanel::OnEnable() {
    const engine::Ref<ARButtonPanel> self(this);
    // The key takes one listener, and the result tells whether this panel got the place. OnDisable
    // removes the listener only if it did, so another's registration is left alone.
    listening =
        EventManager::Instance().RegisterEvent(EventKey::OnProductPanelClose, [self](const std::any& obj) {
            if (self) self->OnSelectProductItem(obj);
        });
    if (!listening) engine::Debug::LogError("AR panel: the catalogue's close already has a listener");
    ProductsController* products = ProductsController::Instance();
    if (!products) return;
    // Paired with the call with false in OnDisable.
    products->UseCopyAR(true);
    // The selection drives the state: a product selected means ProductPlaced, none means
    // CheckPanelEnd. The handle returned is kept so that OnDisable can remove exactly this
    // callback.
    selectionListener = products->callback_currentProduct.Add([self](engine::Transform* product) {
        if (self) self->SetState(product ? ARStatue::ProductPlaced : ARStatue::CheckPanelEnd);
    });
}

void ARButtonPanel::OnDisable() {
    // A save in flight stops with the panel's routines; the next picture must not be refused for it.
    capturing = false;
    if (listening) EventManager::Instance().RemoveListening(EventKey::OnProductPanelClose);
    listening = false;
    ProductsController* products = ProductsController::Instance();
    if (!products) return;
    products->UseCopyAR(false);
    if (selectionListener) products->callback_currentProduct.Remove(*selectionListener);
    // Cleared so that a second OnDisable cannot remove by a stale handle.
    selectionListener.reset();
}

void ARButtonPanel::ClearSelection() {
    if (ProductsController* products = ProductsController::Instance()) products->SetCurrentProduct(nullptr);
}

void ARButtonPanel::OnAddProduct() {
    // With the selection dropped, a pick from the catalogue starts from CheckPanelEnd instead of
    // replacing a product, unless something is selected in between.
    ClearSelection();
    ShowCatalogue();
}

// The catalogue is made at the first call and kept in the PanelManager; later calls find it there
// and just show it again.
void ARButtonPanel::ShowCatalogue() {
    PanelManager* panels = PanelManager::Instance();
    if (!panels) {
        engine::Debug::LogError("AR panel: the scene has no panel manager; no catalogue");
        return;
    }
    if (panels->productPanel) {
        panels->productPanel->gameObject()->SetActive(true);
        return;
    }
    ProductPanel* shown = ProductPanel::Show(transform()->parent(), ProductItemType::DownTip);
    if (!shown) {
        engine::Debug::LogError("AR panel: the catalogue panel could not be made");
        return;
    }
    panels->productPanel = engine::Ref<ProductPanel>(shown);
    shown->transform()->localScale = engine::Vector3::one();
    shown->transform()->SetAsLastSibling();
    // Anchors at (0, 0) and (1, 1) with no extra size and no offset make the panel fill its
    // parent, whatever the parent's size.
    engine::RectTransform& rect = engine::RectTransform::Of(*shown->gameObject());
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
}

// Handles the close of the catalogue, with or without a pick. With a tile, it first puts the view
// into the right state, then asks for the product's description, and hands the tile to the driver
// when the answer comes.
void ARButtonPanel::OnSelectProductItem(const std::any& obj) {
    ProductsController* products = ProductsController::Instance();
    // The pointer form of any_cast gives null for an empty or differently typed value instead of
    // throwing. That case and a null tile both count as closing without a pick.
    ProductItem* const* picked = std::any_cast<ProductItem*>(&obj);
    if (!picked || !*picked) {
        // The selection event again: the state follows what is selected.
        if (products) products->SetCurrentProduct(products->CurrentProduct());
        return;
    }
    // A product that is still selected is being replaced, which the driver handles; otherwise the
    // panel goes to CheckPanelEnd itself.
    if (products && products->CurrentProduct() && testAr)
        testAr->OnRePlace();
    else
        SetState(ARStatue::CheckPanelEnd);
    // The answer can come after the tile or the driver is gone, so the callback holds references
    // it can test.
    const engine::Ref<ProductItem> tile(*picked);
    const engine::Ref<DravelAR> driver = testAr;
    ResourceTool* agent = ResourceTool::Create("getinfo_" + tile->productItemData.id);
    if (!agent || !agent->GetProductInfo(tile->productItemData, [tile, driver](ProductItemData& filled) {
            if (!tile || !driver) return;
            // Stored on the tile before the driver is called, because the driver is given the tile
            // and not the data.
            tile->productItemData = filled;
            driver->OnSelectProduct(tile.get());
        }))
        engine::Debug::LogError("AR panel: no description can be asked for the product " +
                                tile->productItemData.id);
}

// The first answer leaves AR through OnCancle, the second carries on through OnGo. Without a
// UIRoot the dialog gets a null parent.
void ARButtonPanel::ShowExitDialog() {
    const engine::Ref<ARButtonPanel> self(this);
    engine::Transform* parent = testAr && testAr->UIRoot ? testAr->UIRoot->Center.get() : nullptr;
    MessageNoTitle::Show(
        "tip_exit_ar", "quit", "continueDesign", parent,
        [self] {
            if (self) self->OnCancle();
        },
        [self] {
            if (self) self->OnGo();
        });
}

// The action depends on the state: while searching or idle it asks whether to leave, while placing
// or placed it cancels the placing, and at a frozen picture it goes back to the live view.
void ARButtonPanel::Return() {
    switch (_state) {
    case ARStatue::CheckPanelIng:
        ShowExitDialog();
        return;
    case ARStatue::CheckPanelEnd:
        ShowExitDialog();
        ClearSelection();
        return;
    case ARStatue::CantPlace:
    case ARStatue::CanPlace:
    case ARStatue::ProductPlaced:
        // The state is set before the driver cancels and the selection is cleared.
        SetState(ARStatue::CheckPanelEnd);
        if (testAr) testAr->CancelPlacing();
        ClearSelection();
        return;
    case ARStatue::End:
        SetState(ARStatue::CheckPanelEnd);
        OnGo();
        ClearSelection();
        return;
    }
    // Before the search begins the panel is hidden; a press then still offers the way out.
    ShowExitDialog();
}

// Goes back to the live view: hides the image over the camera, runs AR again and returns to
// CheckPanelEnd. It serves the dialog's second answer and the return from a taken picture.
void ARButtonPanel::OnGo() {
    if (testAr && testAr->UIRoot && testAr->UIRoot->Image)
        testAr->UIRoot->Image->gameObject()->SetActive(false);
    if (testAr) testAr->ARRun();
    SetState(ARStatue::CheckPanelEnd);
}

void ARButtonPanel::OnCancle() {
    if (testAr) testAr->ARExit();
}

void ARButtonPanel::On_Place() {
    if (testAr) testAr->OnPlace();
}

void ARButtonPanel::On_Replace() {
    if (testAr) testAr->OnRePlace();
}

void ARButtonPanel::On_Delete() {
    SetState(ARStatue::CheckPanelEnd);
}

// ---- the picture and the AR design save ----

void ARButtonPanel::OnTakePicture() {
    if (capturing) {
        engine::Debug::Log("AR: a picture is being taken; the press is ignored");
        return;
    }
    // Stays set through the whole save, until RestoreAfterSave, a cancelled name dialog, a failed
    // Pause or OnDisable clears it.
    capturing = true;
    ClearSelection();
    StartRoutine(TakePicture());
}

// Waits 0.3 seconds after the selection is cleared, freezes the view, and waits 0.1 seconds more
// before the save begins. If Pause fails it has already cleared capturing and restarted AR, so
// there is nothing left to undo here.
engine::Routine ARButtonPanel::TakePicture() {
    co_await engine::Seconds{0.3};
    if (!Pause()) co_return;
    co_await engine::Seconds{0.1};
    On_Save1();
}

float ARButtonPanel::GetFov() {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return 0;
    const engine::Matrix4x4 projection = camera->projectionMatrix();
    // Element (1, 1) of a perspective projection is 1 / tan(fov / 2), so this gives the vertical
    // angle in degrees: an element of 1 gives 2 * 45 = 90.
    return 2 * std::atan(1 / projection(1, 1)) * 180 / 3.1415927f;
}

// Takes the camera picture, freezes AR and describes the view to SceneDataController. Returns
// false when there is no picture, with capturing cleared and AR running again, and true when the
// view is frozen.
bool ARButtonPanel::Pause() {
    engine::Camera* camera = engine::Camera::main();
    MCamera* capture = camera ? camera->gameObject()->GetComponentInChildren<MCamera>(true) : nullptr;
    std::vector<std::uint8_t> bytes;
    // No main camera or no MCamera ends in a null background as well, so the one test below covers
    // all three cases, and camera is not null after it.
    std::shared_ptr<engine::Texture2D> background = capture ? capture->TackPictureBackGround(bytes) : nullptr;
    if (!background) {
        engine::Debug::LogError("AR: no camera picture to take; the picture is not taken");
        capturing = false;
        if (testAr) testAr->ARRun();
        return false;
    }
    // Comes after the picture is taken, so a failed picture never stops AR.
    if (testAr) testAr->ARPause();
    SetState(ARStatue::End);
    SceneDataController* scene = SceneDataController::Instance();
    if (!scene) return true;
    engine::Transform* eye = camera->transform();
    // The camera as it stood at the picture: angle, position, rotation, and the near and far
    // planes.
    scene->cameraData = {GetFov(), eye->position(), eye->rotation(), camera->nearClipPlane,
                         camera->farClipPlane};
    // These are the bytes that SaveChain uploads later; they are moved, so the local vector is not
    // used again.
    if (testAr) testAr->TackPictureBytes = std::move(bytes);
    scene->background = std::make_shared<engine::Sprite>(engine::Sprite{
        background,
        {0, 0, static_cast<float>(background->width()), static_cast<float>(background->height())}});
    scene->high = 15;
    scene->scale = 1;
    // The four points are the corners of a square of 40 by 40 around the camera, laid at the
    // height of the ground, or at 0 without one. A camera at x = 1, z = 2 gives x from -19 to 21
    // and z from -18 to 22.
    const engine::Vector3 c = eye->position();
    const float g = testAr && testAr->Ground ? testAr->Ground->transform()->position().y : 0;
    scene->pointers = {
        {c.x + 20, g, c.z - 20}, {c.x + 20, g, c.z + 20}, {c.x - 20, g, c.z + 20}, {c.x - 20, g, c.z - 20}};
    scene->cameraset_type = "6";
    return true;
}

// Sets each element in both directions, so a call with false undoes a call with true. The return
// button is hidden too, so that Return cannot be pressed while a save runs.
void ARButtonPanel::ShowSaving(bool saving) {
    SetShown(Button_Return, !saving);
    SetShown(buttonPanelFour, !saving);
    if (!buttonPanelFour) return;
    SetShown(buttonPanelFour->Button_Save, !saving);
    SetShown(buttonPanelFour->Button_Save_Select, saving);
}

// The save that follows a picture by itself, without asking for a name. The name is AR plus month,
// day, hour, minute and second: 5 March at 14:07:09 gives AR0305140709. It is kept in saveName,
// where On_Save finds it as its suggestion.
void ARButtonPanel::On_Save1() {
    ShowSaving(true);
    ResourceManager::saveName() = "AR" + LocalTimeText("%m%d%H%M%S");
    SaveARDesignPhoto(ResourceManager::saveName(), "客厅");
}

// Asks for a name and a room type before saving, over a backdrop that has to be destroyed on
// either answer. The typed text goes to saveName through the last callback, so the next dialog
// begins with it.
void ARButtonPanel::On_Save() {
    ShowSaving(true);
    engine::Transform* root = RootCanvas();
    engine::SceneObject* backdrop = engine::Resources::Instantiate("Prefabs/ClickToCancle", root);
    // The backdrop may be null or lack the component or its text; the dialog is shown all the
    // same.
    if (auto* click = backdrop ? backdrop->GetComponent<WarningWindowClicked>() : nullptr;
        click && click->warning_text)
        click->warning_text->text = SessionHub::Language("tip_saveing_dot_exit");
    const engine::Ref<engine::SceneObject> shown(backdrop);
    const engine::Ref<ARButtonPanel> self(this);
    MessageInput::Show(
        "productName", ResourceManager::saveName(), "continueDesign", "saveProduct", root,
        [self, shown] {
            if (shown) engine::Destroy(shown.get());
            if (!self) return;
            // Giving up the save brings back the buttons and the live view here, whether or not
            // capturing was set.
            self->ShowSaving(false);
            self->capturing = false;
            if (self->testAr) self->testAr->ARRun();
        },
        [self, shown](const std::string& name, const std::string& roomType) {
            if (self) self->SaveARDesignPhoto(name, roomType);
            if (shown) engine::Destroy(shown.get());
        },
        [](const std::string& text) { ResourceManager::saveName() = text; });
}

// An empty name is answered with a toast and nothing is sent; any other name starts the routine.
void ARButtonPanel::SaveARDesignPhoto(const std::string& projectName, const std::string& roomType) {
    if (projectName.empty()) {
        if (auto* toast = Dialog::Open<HUDShowErrMsg>("ErrMsg", RootCanvas()))
            toast->Init(SessionHub::Language("emptyProductName"), 1);
        return;
    }
    StartRoutine(SaveChain(projectName, roomType));
}

// Runs the requests one after another, each needing the reply of the one before. The texts are
// taken by value because the routine goes on after the caller's strings may be gone.
engine::Routine ARButtonPanel::SaveChain(std::string projectName, std::string roomType) {
    DataManager* hub = DataManager::Instance();
    if (!hub || !testAr) {
        engine::Debug::LogError("AR: the design cannot be saved without the session");
        RestoreAfterSave();
        co_return;
    }
    // Emptied first, so that a save that fails does not leave the reply of an earlier one.
    hub->return_photodata.reset();
    std::optional<Uploads::Json> uploaded;
    co_await Uploads::Upload(*hub, testAr->TackPictureBytes,
                             [&uploaded](const Uploads::Json& val) { uploaded = val; });
    std::optional<Uploads::Json> registered;
    if (uploaded) {
        // A reply without a text under filename gives an empty name, which is still passed to
        // Register.
        const std::string filename =
            (*uploaded)["filename"].is_string() ? (*uploaded)["filename"].get<std::string>() : "";
        co_await Uploads::Register(*hub, filename,
                                   [&registered](const Uploads::Json& val) { registered = val; });
    }
    // Covers both steps: without an upload Register is not called, so registered is empty then
    // too.
    if (!registered) {
        // A refusal has shown its toast already; a transport failure has not.
        if (!hub->uploadfail) ShowFailedUpload();
        RestoreAfterSave();
        co_return;
    }
    hub->return_photodata = *registered;
    // The outer optional tells whether a reply has come, the inner one whether it held anything.
    // With a single optional, the wait below would never end on an empty reply.
    std::optional<std::optional<Uploads::Json>> saved;
    hub->addUserPhoto(
        [&saved](const Interface::Json* val) { saved = val ? std::optional(*val) : std::nullopt; },
        static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
    co_await engine::Until{[&saved] { return saved.has_value(); }};
    // Raised for any reply, before it is known whether the reply holds an id.
    if (!hub->OnDesignSave.empty()) hub->OnDesignSave.Raise();
    // No content or no $id counts as a failed save, and the design itself is not sent.
    const Interface::Json* id = *saved && (*saved)->contains("$id") ? &(**saved)["$id"] : nullptr;
    if (!id) {
        ShowFailedUpload();
        RestoreAfterSave();
        co_return;
    }
    // A text id is stored as it is and any other as its JSON text, so the number 42 becomes "42".
    if (SceneDataController* scene = SceneDataController::Instance())
        scene->_id = id->is_string() ? id->get<std::string>() : id->dump();
    hub->slide_page_id.clear();
    // Capturing stays set here, since the last request is still to be answered.
    Button_Save_Back(projectName, roomType);
}

// Sends the design record, built from the session and the products placed in AR, as the last step
// of the save.
void ARButtonPanel::Button_Save_Back(const std::string& projectName, const std::string& roomType) {
    if (buttonPanelFour) {
        SetShown(buttonPanelFour->Button_Save, true);
        SetShown(buttonPanelFour->Button_Save_Select, false);
    }
    DesignPhotoRecord record = DesignPhotoRecord::FromSession(projectName, roomType, PlacedProducts());
    record.design_photo_id = "";
    // The same screen size that was sent with the photo in SaveChain.
    record.pagesetting = {{"width", engine::Screen::width()}, {"height", engine::Screen::height()}};
    const engine::Ref<ARButtonPanel> self(this);
    // Restored for any reply and for none, so the view never stays frozen without a button.
    Interface::Create()->createDesignPhoto(
        record.ToJson(),
        [self](int) {
            if (self) self->RestoreAfterSave();
        },
        [self](const Interface::Json*) {
            if (self) self->RestoreAfterSave();
        });
}

// Ends a save, good or bad, by showing the buttons and running AR again. The test of capturing
// lets the first call act and makes later ones do nothing, such as a reply that arrives after
// OnDisable has cleared the flag.
void ARButtonPanel::RestoreAfterSave() {
    if (!capturing) return;
    capturing = false;
    ShowSaving(false);
    if (testAr) testAr->ARRun();
}

} // namespace app
