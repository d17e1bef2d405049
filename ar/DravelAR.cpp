/*
 * Drives the AR session from the ground search to placed products. Awake prepares shared data and
 * the catalogue, and a delayed Begin starts the search; from then on Update searches for a plane
 * and moves the marker under the screen centre. A chosen product becomes CurrentProductItemData,
 * and a touch on the marker turns it into a placed copy for the model pool. The current state
 * lives in the button panel, which Aim reads back each frame. A replacement skips the aiming and
 * reuses the old product's place, angle and height.
 */
#include "ar/DravelAR.h"

#include "ar/ARButtonPanel.h"
#include "ar/LocalTime.h"
#include "ar/MCamera.h"
#include "ar/ModelTouch.h"
#include "catalogue/ProductItem.h"
#include "editing/ProductHighlightingController.h"
#include "editing/ProductsController.h"
#include "editing/ProductsInfo.h"
#include "engine/ar/ARBackground.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "models/ModelPool.h"
#include "scenes/InitScene.h"
#include "session/Bridging.h"
#include "session/DataManager.h"
#include "session/Interface.h"
#include "session/ProductCategoryManager.h"
#include "session/ProductPanelData.h"
#include "session/ResourceManager.h"
#include "session/SceneDataController.h"
#include "shell/DelayedMessage.h"
#include "shell/EventManager.h"
#include "shell/UIRoot.h"

#include <memory>

namespace app {
namespace {

void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// Null when the panel, its first group or the button is missing, so callers test the result before
// use.
engine::Button* AddProductButton(const ARButtonPanel* panel) {
    return panel && panel->buttonPanelOne ? panel->buttonPanelOne->Button_AddProduct.get() : nullptr;
}

} // namespace

void DravelAR::Awake() {
    if (SceneDataController* scene = SceneDataController::Instance()) {
        scene->floorTexture = "board";
        scene->light_direction = "top";
        scene->screen_Change_width = 1;
        scene->screen_Change_height = 1;
    }
    // Month and day follow the prefix, so a design begun on 9 March is named "AR0309".
    ResourceManager::saveName() = "AR" + LocalTimeText("%m%d");
    ProductPanelData::Instance().isInitFinish = false;
    if (engine::Button* add = AddProductButton(PanelARButton.get())) add->interactable = true;

    // The callbacks below can run after this object is gone, so they hold a reference and test it
    // instead of using this.
    const engine::Ref<DravelAR> self(this);
    Interface::Create()->getDesignSorting({}, [](const Interface::Json* val) {
        const std::optional<std::string> module = InitScene::ShownModule(val);
        if (!module) return;
        ProductCategoryManager::Instance().Module(*module);
        ProductPanelData::Instance().Module(*module);
    });
    // The finished flag is shared data and is set even if the driver no longer exists; only the
    // button needs self.
    ProductCategoryManager::Instance().InitChoiceItem([self] {
        ProductPanelData::Instance().isInitFinish = true;
        if (engine::Button* add = self ? AddProductButton(self->PanelARButton.get()) : nullptr)
            add->interactable = true;
    });

    if (background) background->SetEnabled(true);
    // No planes are looked for while the first hint shows; Begin switches the search on.
    if (session) session->config.planeFindingMode = engine::ar::PlaneFindingMode::Disabled;
    DataManager* hub = DataManager::Instance();
    if (hub && !hub->OnDesignVisit.empty()) hub->OnDesignVisit.Raise();
    if (hub)
        engine::Debug::Log(hub->ProductItemData_AR.id.empty()
                               ? "AR: no product preselected"
                               : "AR: preselected product " + hub->ProductItemData_AR.id);
    // The id is kept so that AddProductTipShow can take the listener off again: the hint needs
    // dismissing only once.
    if (engine::Button* add = AddProductButton(PanelARButton.get()))
        tipListener = add->onClick.Add([self] {
            if (self) self->AddProductTipShow();
        });
    Invoke(
        [self] {
            if (self) self->Begin();
        },
        kBeginDelay);
}

// The touch event is static and outlives this object, so its listener has to be removed here. The
// tip event is released only if this driver registered for it; otherwise the removal would hit
// another object's listener.
void DravelAR::OnDestroy() {
    if (touchListener) ModelTouch::ModelTouchEvent().Remove(*touchListener);
    touchListener.reset();
    if (firstTipListening) EventManager::Instance().RemoveListening(EventKey::OnFirstTipClose);
}

// Moves from the first hint to the search. The panel is activated before its state is set. A
// repeated call restarts the search but adds no second touch listener, which would place a product
// twice for one touch.
void DravelAR::Begin() {
    if (PanelARButton) {
        PanelARButton->gameObject()->SetActive(true);
        PanelARButton->SetState(ARStatue::CheckPanelIng);
    }
    SetShown(FirstTip, false);
    SetShown(ScanGroup, true);
    if (session) session->config.planeFindingMode = engine::ar::PlaneFindingMode::Horizontal;
    if (touchListener) return;
    const engine::Ref<DravelAR> self(this);
    touchListener = ModelTouch::ModelTouchEvent().Add([self](engine::SceneObject* touched) {
        if (self) self->OnModelTouchEvent(touched);
    });
}

// Aiming comes first, so when SearchGround finds the ground and goes straight to a preselected
// product, the marker is first aimed in the next frame.
void DravelAR::Update() {
    Aim();
    SearchGround();
}

// Casts a ray through the screen centre onto the floor layer and puts the marker where it hits. It
// runs only in the two aiming states, so the marker stays still once a product is placed.
void DravelAR::Aim() {
    if (!PanelARButton || !ScanTip) return;
    const ARStatue state = PanelARButton->State();
    if (state != ARStatue::CantPlace && state != ARStatue::CanPlace) return;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const engine::Ray ray =
        camera->ScreenPointToRay({static_cast<float>(engine::Screen::width() / 2),
                                  static_cast<float>(engine::Screen::height() / 2), findingSquareDist});
    engine::RaycastHit hit;
    // On a miss the marker keeps its last position and size; only the state changes. SetState is
    // called on every aiming frame, so it has to cope with being given the current state again.
    if (!engine::Physics::Raycast(ray, hit, kRayReach, FloorLayer)) {
        PanelARButton->SetState(ARStatue::CantPlace);
        return;
    }
    PanelARButton->SetState(ARStatue::CanPlace);
    engine::Transform* marker = ScanTip->transform();
    // Lifted slightly so that the marker does not flicker against the ground in the same plane;
    // OnPlace takes the lift off again for products standing on the floor.
    marker->SetPosition(hit.point + engine::Vector3{0, kMarkerLift, 0});
    // Sizes are in millimetres and the marker mesh is 10 units across, hence 10000: a width of
    // 2000 gives scale 0.2, which is 2 m. Size.y goes to the scene's z, because product data keeps
    // height in z.
    marker->localScale = {CurrentProductItemData.Size.x / 10000, 1, CurrentProductItemData.Size.y / 10000};
}

// Waits for a frame that brings exactly one new plane and takes it as the ground; frames with none
// or several are passed over. Disabling the point cloud ends the search, since its enabled flag is
// tested at the top.
void DravelAR::SearchGround() {
    if (!session || session->trackingState() != engine::ar::TrackingState::Tracking || !point ||
        !point->enabled())
        return;
    session->GetNewPlanes(m_NewPlanes);
    if (m_NewPlanes.size() != 1) return;
    session->config.planeFindingMode = engine::ar::PlaneFindingMode::Disabled;
    point->SetEnabled(false);
    CreateAnchor(m_NewPlanes.front().centerPose.position, m_NewPlanes.front().centerPose.rotation);
}

// Fixes the ground at the given position and ends the search hints. The rotation is ignored, so
// the ground keeps its own orientation. AddAnchor also comes here directly, without SearchGround's
// checks.
void DravelAR::CreateAnchor(engine::Vector3 position, engine::Quaternion) {
    SetShown(AddProductTip, true);
    SetShown(Ground, true);
    engine::SceneObject* grid = Ground ? Ground->Find("Ground_wangge") : nullptr;
    auto* renderer = grid ? grid->GetComponent<engine::MeshRenderer>() : nullptr;
    // The scale is set on the shared material itself, so anything else drawn with it is tiled the
    // same way.
    if (renderer && !renderer->sharedMaterials().empty() && renderer->sharedMaterials().front())
        renderer->sharedMaterials().front()->SetTextureScale("_MainTex", {100000, 100000});
    SetShown(ScanGroup, false);
    if (PanelARButton) PanelARButton->SetState(ARStatue::CheckPanelEnd);
    if (Ground) Ground->transform()->SetPosition(position);
    if (SceneDataController* scene = SceneDataController::Instance()) {
        // The first entry holds the ground position; it is created if the list is empty, and later
        // entries are left alone.
        if (scene->pointers.empty()) scene->pointers.emplace_back();
        scene->pointers.front() = position;
    }
    DataManager* hub = DataManager::Instance();
    // With a product preselected the catalogue is skipped and aiming begins at once, so
    // CheckPanelEnd is followed directly by CantPlace.
    if (!hub || hub->ProductItemData_AR.id.empty()) return;
    ShowMarker(hub->ProductItemData_AR);
}

// Starts aiming for a product. The highlighter is added on first use and reused afterwards. The
// state begins as CantPlace until Aim finds the floor.
void DravelAR::ShowMarker(const ProductItemData& product) {
    if (ScanTip) {
        ScanTip->SetActive(true);
        auto* outline = ScanTip->GetComponent<ProductHighlightingController>();
        if (!outline) outline = ScanTip->AddComponent<ProductHighlightingController>();
        outline->HighlightingOn();
    }
    if (PanelARButton) PanelARButton->SetState(ARStatue::CantPlace);
    CurrentProductItemData = product;
    // Placed products give up their colliders while aiming, so a touch reaches the marker and not
    // a product in front of it. OnPlace and CancelPlacing turn them on again.
    SetProductColliderStatus(false);
}

void DravelAR::OnModelTouchEvent(engine::SceneObject* touched) {
    if (touched && ScanTip && touched == ScanTip.get()) OnPlace();
}

// A new product goes to the marker and waits for a touch. After OnRePlace the choice is placed at
// once, at the position where OnRePlace left the marker.
void DravelAR::OnSelectProduct(ProductItem* tile) {
    if (!tile) return;
    if (!isReplace) {
        ShowMarker(tile->productItemData);
        return;
    }
    isReplace = false;
    CurrentProductItemData = tile->productItemData;
    const engine::Vector3 r = CurrentProduct_Rotate;
    // Converts scene angles to the product data's axes, where y and z change places and sign: a
    // turn of 90 about the scene's y becomes -90 in the third component.
    CurrentProductItemData.model_angle = {r.x, -r.z, -r.y};
    CurrentProductItemData.High = CurrentProduct_High;
    OnPlace();
}

// Remembers the selected product's pose and height for the choice that follows. With nothing
// selected it changes nothing.
void DravelAR::OnRePlace() {
    ProductsController* products = ProductsController::Instance();
    engine::Transform* selected = products ? products->CurrentProduct() : nullptr;
    if (!selected) return;
    // OnPlace reads the position from the marker, so the marker has to stand where the old product
    // is.
    if (ScanTip) ScanTip->transform()->SetPosition(selected->position());
    CurrentProduct_Position = selected->position();
    CurrentProduct_Rotate = selected->rotation().eulerAngles();
    auto* info = selected->GetComponent<ProductsInfo>();
    CurrentProduct_High = info && info->productItemData ? info->productItemData->High : 0;
    // Listed until the replacement is placed, so that a save meanwhile keeps it.
    tempDeleteGameobject = engine::Ref<engine::SceneObject>(selected->gameObject());
    isReplace = true;
}

// Ends an aim or a replacement without placing. The old product was only referenced, not removed,
// so dropping the reference keeps it in the scene. The marker and the panel's state are not
// touched here.
void DravelAR::CancelPlacing() {
    isReplace = false;
    tempDeleteGameobject = {};
    SetProductColliderStatus(true);
    if (ProductsController* products = ProductsController::Instance()) products->execute = true;
}

void DravelAR::OnPlace() {
    ModelPool* pool = ModelPool::Instance();
    // Registers once for the first-product tip. Its message is a bool that also shows or hides the
    // panel: false keeps the listener for a later message, true ends it.
    if (pool && pool->firstTime && !firstTipListening) {
        const engine::Ref<DravelAR> self(this);
        firstTipListening =
            EventManager::Instance().RegisterEvent(EventKey::OnFirstTipClose, [self](const std::any& mess) {
                if (!self) return;
                const bool* closed = std::any_cast<bool>(&mess);
                self->AddProductTipShow();
                if (self->PanelARButton && closed) self->PanelARButton->gameObject()->SetActive(*closed);
                if (closed && *closed) {
                    // Cleared before the removal, because the removal may destroy this lambda
                    // together with its captured self.
                    self->firstTipListening = false;
                    EventManager::Instance().RemoveListening(EventKey::OnFirstTipClose);
                }
            });
        if (!firstTipListening)
            engine::Debug::LogWarning(
                "AR: the first-product tip has another listener; the panel does not follow it");
    }
    if (PanelARButton) PanelARButton->SetState(ARStatue::ProductPlaced);

    const engine::Vector3 s = ScanTip ? ScanTip->transform()->position() : engine::Vector3{};
    const SceneDataController* scene = SceneDataController::Instance();
    // Heights are in millimetres. For type 2 the scaled product height is added to the marker's:
    // at s.y -1.2, Size.z 800 and scale 1 the result is -1200 + 800 = -400. Other types use the
    // floor below the marker plus dt_depth. Without scene data the scale counts as 1.
    const float height = CurrentProductItemData.productsType() == 2
                             ? s.y * 1000 + CurrentProductItemData.Size.z * (scene ? scene->scale : 1)
                             : (s.y - kMarkerLift) * 1000 + dt_depth;
    // Metres become millimetres and the scene's z becomes the data's y: x 1.5 and z 2 give 1500
    // and 2000.
    CurrentProductItemData.model_Position = {s.x * 1000, s.z * 1000, height};
    // The placed product gets its own copy, so the next choice can overwrite
    // CurrentProductItemData without changing it.
    auto placed = std::make_shared<ProductItemData>(CurrentProductItemData.Clone());
    ProductsController* products = ProductsController::Instance();
    engine::Transform* selected = products ? products->CurrentProduct() : nullptr;
    // Source 2 marks a placement made while a product is selected, and that product goes along as
    // replaceproduct. The selection is read before the old product is removed below.
    placed->addsource = selected ? 2 : 1;
    if (selected) placed->replaceproduct = engine::Ref<engine::Transform>(selected);
    if (pool) {
        pool->CreateBlueBox(placed);
        pool->AddDaata(placed);
    } else {
        engine::Debug::LogError("AR: no model pool in the scene; the product is not placed");
    }
    // Set only during a replacement. The old product leaves the list after the new one has been
    // handed over, and is hidden, not destroyed, here.
    if (tempDeleteGameobject) {
        if (products) products->RemoveProduct(tempDeleteGameobject->transform());
        tempDeleteGameobject->SetActive(false);
        tempDeleteGameobject = {};
    }
    SetProductColliderStatus(true);
}

// Empty references and products without a box collider are skipped.
void DravelAR::SetProductColliderStatus(bool enabled) {
    ProductsController* products = ProductsController::Instance();
    if (!products) return;
    for (const engine::Ref<engine::Transform>& product : products->products)
        if (auto* box = product ? product->GetComponent<engine::BoxCollider>() : nullptr)
            box->SetEnabled(enabled);
}

// Undoes ARPause: product handling runs again and the frozen picture is hidden.
void DravelAR::ARRun() {
    if (PanelARButton) PanelARButton->SetState(ARStatue::CheckPanelEnd);
    if (ProductsController* products = ProductsController::Instance()) products->execute = true;
    if (UIRoot && UIRoot->Image) UIRoot->Image->gameObject()->SetActive(false);
}

// Stops product handling, then freezes the view by laying a camera picture over it. If no picture
// comes back, the live view stays but the message still appears.
void DravelAR::ARPause() {
    if (ProductsController* products = ProductsController::Instance()) products->execute = false;
    engine::Camera* camera = engine::Camera::main();
    // The true argument includes inactive objects in the search.
    MCamera* capture = camera ? camera->gameObject()->GetComponentInChildren<MCamera>(true) : nullptr;
    std::shared_ptr<engine::Texture2D> picture = capture ? capture->TackPicture() : nullptr;
    if (picture && UIRoot && UIRoot->Image) {
        UIRoot->Image->sprite = std::make_shared<engine::Sprite>(engine::Sprite{
            picture, {0, 0, static_cast<float>(picture->width()), static_cast<float>(picture->height())}});
        engine::RectTransform::Of(*UIRoot->Image->gameObject()).SetPivot({0.5f, 0.5f});
        UIRoot->Image->gameObject()->SetActive(true);
    }
    // The toast takes the language key.
    DelayedMessage::ShowMessage(UIRoot ? UIRoot->Top.get() : nullptr, "tip_saveing_dot_exit", 2);
}

// Touches are cut off at once, because the rest of the exit waits for the end of the frame and a
// touch until then could still place a product.
void DravelAR::ARExit() {
    if (touchListener) ModelTouch::ModelTouchEvent().Remove(*touchListener);
    touchListener.reset();
    StartRoutine(ExitAtEndOfFrame());
}

engine::Routine DravelAR::ExitAtEndOfFrame() {
    co_await engine::EndOfFrame{};
    // The last frame shown is black: no camera picture, no scene.
    if (background) background->SetEnabled(false);
    if (engine::Camera* camera = engine::Camera::main()) {
        camera->clearFlags = engine::CameraClearFlags::SolidColor;
        camera->backgroundColor = engine::Color::black();
        camera->cullingMask = 0;
    }
    // Comes last, so the host is told only after the view has been blanked.
    Bridging::CallIosMethod("ExitTolka", "success");
}

// Hides the add-product hint and drops the listener that led here. Resetting the id makes a second
// call harmless, which matters because the first-product tip calls it too.
void DravelAR::AddProductTipShow() {
    SetShown(AddProductTip, false);
    if (engine::Button* add = AddProductButton(PanelARButton.get()); add && tipListener)
        add->onClick.Remove(*tipListener);
    tipListener.reset();
}

void DravelAR::AddAnchor(const engine::ar::TrackedPlane& anchor) {
    engine::Debug::Log("AR: plane anchor added");
    CreateAnchor(anchor.centerPose.position, anchor.centerPose.rotation);
}

// Only logs: the ground stays where CreateAnchor put it, so placed products do not drift away from
// it.
void DravelAR::UpdateAnchor(const engine::ar::TrackedPlane&) {
    engine::Debug::Log("AR: plane anchor updated");
}

} // namespace app
