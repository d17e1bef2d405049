#include "scenes/SceneBuildList.h"

#include "catalogue/CatalogueTemplates.h"
#include "editing/ClickToCancel.h"
#include "editing/EditingTemplates.h"
#include "editing/ProductsController.h"
#include "editing/RevocationCantroller.h"
#include "editing/ZheDang.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/gestures/Joystick.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "models/ModelPool.h"
#include "scenes/CanvasController.h"
#include "scenes/CanvasOverlayEventsController.h"
#include "scenes/DravelAR.h"
#include "scenes/EditorMenus.h"
#include "scenes/FreeLookController.h"
#include "scenes/InitScene.h"
#include "scenes/ReturnButtonClickedEvent.h"
#include "scenes/SceneAdjust.h"
#include "scenes/ZVTAllProductController.h"
#include "session/DataManager.h"
#include "session/ResourceManager.h"
#include "session/SceneDataController.h"
#include "shell/ShellTemplates.h"
#include "shell/UIRoot.h"

namespace app {
namespace {

// Every scene's dialogs and panels go under its UI root; only the entry scene shows the loading veil.
UIRoot* AddUIRoot(bool withVeil) {
    engine::SceneObject* root = engine::Resources::Instantiate("Prefabs/UIRoot");
    auto* ui = root ? root->GetComponent<UIRoot>() : nullptr;
    if (!withVeil && ui && ui->LoadingImage) ui->LoadingImage->gameObject()->SetActive(false);
    return ui;
}

engine::Camera* AddMainCamera() {
    engine::SceneObject* camera = engine::SceneObject::Create("Main Camera");
    camera->tag = "MainCamera";
    return camera->AddComponent<engine::Camera>();
}

engine::SceneObject* AddCanvas(const char* name) {
    engine::SceneObject* canvas = engine::SceneObject::Create(name);
    engine::RectTransform::Of(*canvas);
    canvas->AddComponent<engine::Canvas>();
    return canvas;
}

engine::SceneObject* AddButton(engine::SceneObject& canvas, const char* name) {
    engine::SceneObject* button = engine::SceneObject::Create(name);
    button->transform()->SetParent(canvas.transform(), false);
    engine::RectTransform::Of(*button).SetSizeDelta({160, 160});
    button->AddComponent<engine::Image>();
    button->AddComponent<engine::Button>();
    return button;
}

// The placed products, their edit history and the queue that builds their models.
ProductsController& AddProductsAssembly() {
    auto* products = engine::SceneObject::Create("ProductsController")->AddComponent<ProductsController>();
    engine::SceneObject::Create("RevocationCantroller")->AddComponent<RevocationCantroller>();
    auto* pool = engine::SceneObject::Create("ModelPool")->AddComponent<ModelPool>();
    // Deleting a product that is still loading takes its load out of the queue.
    products->stopObjfile = [pool = engine::Ref<ModelPool>(pool)](std::int64_t uid) {
        if (pool) pool->StopObjfile(uid);
    };
    return *products;
}

void BuildEntryScene() {
    RegisterShellTemplates();
    RegisterEditingTemplates();
    engine::SceneObject::Create("SceneDataController")->AddComponent<SceneDataController>();
    engine::SceneObject::Create("ResourceManager")->AddComponent<ResourceManager>();
    engine::SceneObject::Create("DataManager")->AddComponent<DataManager>();
    AddUIRoot(true);
}

void BuildPhotoRoomScene() {
    AddUIRoot(false);
    AddMainCamera();
    engine::SceneObject* canvas = AddCanvas("Canvas_Overlay");
    canvas->AddComponent<CanvasOverlayEventsController>();
    AddButton(*canvas, "Button_Leave");
}

// A UI element under the parent, anchored at one point of it.
engine::RectTransform& AddElement(engine::SceneObject& parent, const char* name, engine::Vector2 anchor,
                                  engine::Vector2 size) {
    engine::SceneObject* element = engine::SceneObject::Create(name);
    element->transform()->SetParent(parent.transform(), false);
    engine::RectTransform& rect = engine::RectTransform::Of(*element);
    rect.SetAnchorMin(anchor);
    rect.SetAnchorMax(anchor);
    rect.SetPivot(anchor);
    rect.SetSizeDelta(size);
    return rect;
}

// Fills its parent.
engine::RectTransform& AddStretched(engine::SceneObject& parent, const char* name) {
    engine::RectTransform& rect = AddElement(parent, name, {0.5f, 0.5f}, {0, 0});
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    return rect;
}

// Pictures and frames the pointer passes through: the photo view takes touches as gestures.
template <class G> G* AddPassive(engine::RectTransform& rect, engine::Color color = engine::Color::white()) {
    G* graphic = rect.gameObject()->AddComponent<G>();
    graphic->raycastTarget = false;
    graphic->color = color;
    return graphic;
}

// A hidden box with a centred label, for the view banner and the zoom percentage.
engine::SceneObject* AddLabelBox(engine::SceneObject& canvas, const char* name, engine::Vector2 anchor) {
    engine::RectTransform& box = AddElement(canvas, name, anchor, {560, 120});
    AddPassive<engine::Image>(box, {0, 0, 0, 0.55f});
    auto* label = AddPassive<engine::Text>(AddStretched(*box.gameObject(), "Text"));
    label->fontSize = 56;
    label->alignment = engine::TextAnchor::MiddleCenter;
    box.gameObject()->SetActive(false);
    return box.gameObject();
}

// The photo view: the render texture in a zoomable panel, inside the container that fits it to the
// screen's photo band.
void AddPhotoView(engine::SceneObject& canvas, InitScene& init) {
    engine::RectTransform& fit = AddStretched(canvas, "PhotoView");
    engine::RectTransform& panel = AddElement(*fit.gameObject(), "Panal_Photo", {0.5f, 0.5f}, {0, 0});
    init.rawImage =
        AddPassive<engine::RawImage>(AddElement(*panel.gameObject(), "RawImage", {0.5f, 0.5f}, {0, 0}));
    panel.gameObject()->AddComponent<CanvasController>();
}

// The minimap in the top right corner: its frame, the small picture, the part the view shows.
void AddMinimap(engine::SceneObject& canvas, InitScene& init, CanvasController& gestures) {
    engine::RectTransform& frame = AddElement(canvas, "Image_Minimap_Parent", {1, 1}, {0, 0});
    frame.SetAnchoredPosition({-40, -240});
    AddPassive<engine::Image>(frame, {0.1f, 0.1f, 0.1f, 0.8f});
    engine::RectTransform& minimap = AddElement(*frame.gameObject(), "Image_Minimap", {1, 1}, {0, 0});
    minimap.SetAnchoredPosition({-15, -15});
    init.Image_Minimap = AddPassive<engine::RawImage>(minimap);
    init.Image_Minimap_Parent = &frame;
    engine::RectTransform& visible = AddStretched(*minimap.gameObject(), "minimap_WithSize");
    AddPassive<engine::Image>(visible, {1, 1, 1, 0.35f});
    gestures.minimap_WithSize = &visible;
    frame.gameObject()->SetActive(false);
}

// The edit panel shown while a product is selected, with its buttons, handed to the controller.
void AddEditPanel(engine::SceneObject& canvas, ProductsController& products) {
    engine::RectTransform& panel = AddElement(canvas, "panal_ProductsController", {0.5f, 0}, {1400, 200});
    panel.SetAnchoredPosition({0, 40});
    const std::pair<const char*, engine::Ref<engine::Button> ProductsController::*> buttons[] = {
        {"button_Cancel", &ProductsController::button_Cancel},
        {"button_Introduction", &ProductsController::button_Introduction},
        {"button_Replace", &ProductsController::button_Replace},
        {"button_Copy", &ProductsController::button_Copy},
        {"button_Delete", &ProductsController::button_Delete},
        {"button_CustomMade", &ProductsController::button_CustomMade},
        {"button_Recommend", &ProductsController::button_Recommend}};
    float x = -600;
    for (const auto& [name, field] : buttons) {
        engine::SceneObject* button = AddButton(*panel.gameObject(), name);
        engine::RectTransform::Of(*button).SetAnchoredPosition({x, 0});
        products.*field = button->GetComponent<engine::Button>();
        x += 200;
    }
    panel.gameObject()->SetActive(false);
    products.panal_ProductsController = panel.gameObject();
}

// A quick tap beside the products deselects, or shows and hides the menus with the UI root's
// button that brings them back.
void AddClickToCancel(UIRoot* root) {
    engine::SceneObject* events = root ? root->gameObject()->Find("EventSystem") : nullptr;
    engine::SceneObject* showbuttons = root ? root->gameObject()->Find("Button_Showbuttons") : nullptr;
    if (!events) {
        engine::Debug::LogError("the UI root has no event system: taps beside the products do nothing");
        return;
    }
    auto* cancel = events->AddComponent<ClickToCancel>();
    if (showbuttons) cancel->showbuttons = showbuttons->GetComponent<engine::Button>();
}

// Free look (its camera, joystick and controller, off until asked for) and the catalogue's hand-off
// of a picked product to the room.
void AddFreeLookAndAdding(engine::SceneObject& canvas, engine::SceneObject& background,
                          ProductsController& products) {
    engine::SceneObject* free = engine::SceneObject::Create("FreeCamera");
    free->tag = "MainCamera";
    auto* camera = free->AddComponent<engine::Camera>();
    camera->fieldOfView = FreeLookController::kResetFieldOfView;
    free->SetActive(false);
    engine::RectTransform& stick = AddElement(canvas, "Joystick", {0, 0}, {360, 360});
    stick.SetAnchoredPosition({80, 80});
    stick.gameObject()->AddComponent<engine::Image>()->sprite =
        engine::Resources::LoadSprite(FreeLookController::kJoystickDefault);
    auto* joystick = stick.gameObject()->AddComponent<engine::gestures::Joystick>();
    stick.gameObject()->SetActive(false);
    auto* look = engine::SceneObject::Create("FreeLookController")->AddComponent<FreeLookController>();
    look->joystick = joystick;
    look->freeCamera = camera;
    look->canvas_back = &background;
    if (engine::SceneObject* picture = background.Find("Image_Background")) look->image_back = picture;

    auto* adding =
        engine::SceneObject::Create("ZVTAllProductController")->AddComponent<ZVTAllProductController>();
    adding->productsController = &products;
    adding->layerMask_Ground = engine::LayerMask::GetMask("Floor");
    adding->layerMask_Wall = engine::LayerMask::GetMask("Wall");
    adding->layerMask_Ceiling = engine::LayerMask::GetMask("Ceiling");
}

void BuildEditorScene() {
    UIRoot* root = AddUIRoot(false);
    engine::Camera* camera = AddMainCamera();
    engine::SceneObject* light = engine::SceneObject::Create("Directional Light");
    light->transform()->SetEulerAngles({50, -30, 0});
    light->AddComponent<engine::Light>()->type = engine::LightType::Directional;
    ProductsController& products = AddProductsAssembly();
    auto* init = camera->gameObject()->AddComponent<InitScene>();
    init->trans_Lithting = light;

    // The background picture, drawn by the main camera just in front of its far plane.
    engine::SceneObject* background = AddCanvas("Canvas_Background");
    auto* backdrop = background->GetComponent<engine::Canvas>();
    backdrop->renderMode = engine::RenderMode::ScreenSpaceCamera;
    backdrop->worldCamera = camera;
    init->image = AddPassive<engine::Image>(AddStretched(*background, "Image_Background"));

    engine::SceneObject* canvas = AddCanvas("Canvas_Editor");
    canvas->AddComponent<engine::GraphicRaycaster>();
    canvas->AddComponent<ZheDang>();
    AddPhotoView(*canvas, *init);
    auto* gestures = canvas->GetComponentInChildren<CanvasController>(true);
    AddMinimap(*canvas, *init, *gestures);
    // The view banner over the photo's upper part, the zoom percentage over its middle.
    engine::RectTransform& banner =
        engine::RectTransform::Of(*AddLabelBox(*canvas, "viewWarning", {0.5f, 0.5f}));
    banner.SetAnchoredPosition({0, 250});
    init->viewWarning = &banner;
    gestures->panal_Scale = AddLabelBox(*canvas, "panal_Scale", {0.5f, 0.5f});
    engine::SceneObject* leave = AddButton(*canvas, "Button_Return");
    leave->AddComponent<ReturnButtonClickedEvent>();
    engine::RectTransform& corner = engine::RectTransform::Of(*leave);
    corner.SetAnchorMin({0, 1});
    corner.SetAnchorMax({0, 1});
    corner.SetPivot({0, 1});
    corner.SetAnchoredPosition({40, -40});

    AddEditPanel(*canvas, products);
    RegisterCatalogueTemplates();
    if (root) {
        AddEditorMenus(*root, products, *init);
        AddSceneAdjust(*root, products, *init);
        // The menus, panels and dialogs lie over the photo view, for the eye and for the pointer.
        if (auto* over = root->GetComponent<engine::Canvas>()) over->sortingOrder = 1;
    }
    AddClickToCancel(root);
    products.objectLayer = engine::LayerMask::GetMask("Default");
    products.jiaohuLayer = engine::LayerMask::GetMask("Gizmo");
    products.wallLayer = engine::LayerMask::GetMask("Wall");
    AddFreeLookAndAdding(*canvas, *background, products);
}

void BuildARScene() {
    AddUIRoot(false);
    AddMainCamera();
    AddProductsAssembly();
    engine::SceneObject* canvas = AddCanvas("Canvas_AR");
    canvas->AddComponent<DravelAR>();
    AddButton(*canvas, "Button_Return");
}

} // namespace

std::vector<engine::SceneBuild> SceneBuildList() {
    // Named as the shell's scene names, so that a switch by name finds them.
    return {{kEntryScene, "MLoading", BuildEntryScene},
            {kPhotoRoomScene, "AddModel", BuildPhotoRoomScene},
            {kEditorScene, "BoxTest", BuildEditorScene},
            {kARScene, "DravelAR", BuildARScene}};
}

} // namespace app
