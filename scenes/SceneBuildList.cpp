#include "scenes/SceneBuildList.h"

#include "catalogue/CatalogueTemplates.h"
#include "catalogue/ProductHandOff.h"
#include "catalogue/ProductIntroduceController.h"
#include "editing/ClickToCancel.h"
#include "editing/EditingTemplates.h"
#include "editing/ProductsController.h"
#include "editing/RevocationCantroller.h"
#include "editing/ZheDang.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/gestures/Joystick.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "models/ModelPool.h"
#include "scenes/AdjustScreen.h"
#include "scenes/BoxLineRenderer.h"
#include "scenes/CanvasController.h"
#include "scenes/CanvasOverlayEventsController.h"
#include "scenes/EditorMenus.h"
#include "scenes/FreeLookController.h"
#include "scenes/ImageDrag.h"
#include "scenes/InitScene.h"
#include "scenes/MenuButtonsController.h"
#include "scenes/MeshController.h"
#include "scenes/PanelManager.h"
#include "scenes/ReturnButtonClickedEvent.h"
#include "scenes/RoomSetupTemplates.h"
#include "scenes/SceneAdjust.h"
#include "scenes/ScrollViewRuler.h"
#include "scenes/ToggleSetSpaceType.h"
#include "scenes/UIFollow.h"
#include "scenes/ZVTAllProductController.h"
#include "session/DataManager.h"
#include "session/ResourceManager.h"
#include "session/SceneDataController.h"
#include "shell/ShellTemplates.h"
#include "shell/UIRoot.h"

namespace app {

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
    // The product card remembers its product in the pool, where its closing finds it.
    products->rememberFirstProduct = [pool = engine::Ref<ModelPool>(pool)](engine::Transform* product) {
        if (pool) pool->theFirstProduct = product;
    };
    return *products;
}

namespace {

void BuildEntryScene() {
    RegisterShellTemplates();
    RegisterEditingTemplates();
    RegisterRoomSetupTemplates();
    RegisterCatalogueTemplates();
    engine::SceneObject::Create("SceneDataController")->AddComponent<SceneDataController>();
    engine::SceneObject::Create("ResourceManager")->AddComponent<ResourceManager>();
    engine::SceneObject::Create("DataManager")->AddComponent<DataManager>();
    AddUIRoot(true);
}

} // namespace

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

namespace {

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

// A button with a label, anchored at one point of its parent.
engine::Button& AddLabelledButton(engine::SceneObject& parent, const char* name, engine::Vector2 anchor,
                                  engine::Vector2 position, const char* label) {
    engine::RectTransform& rect = AddElement(parent, name, anchor, {360, 150});
    // Centred on its place, so that a button moved to a screen point sits on it.
    rect.SetPivot({0.5f, 0.5f});
    rect.SetAnchoredPosition(position);
    rect.gameObject()->AddComponent<engine::Image>()->color = {0.13f, 0.45f, 0.75f, 0.9f};
    auto* text = AddPassive<engine::Text>(AddStretched(*rect.gameObject(), "Text"));
    text->text = label;
    text->fontSize = 56;
    text->alignment = engine::TextAnchor::MiddleCenter;
    return *rect.gameObject()->AddComponent<engine::Button>();
}

// A hidden full-screen panel of the overlay.
engine::SceneObject* AddPanel(engine::SceneObject& canvas, const char* name, engine::Color color) {
    engine::RectTransform& panel = AddStretched(canvas, name);
    AddPassive<engine::Image>(panel, color);
    panel.gameObject()->SetActive(false);
    return panel.gameObject();
}

// The default room shape: 2 m wide, so that its side walls show in a portrait view, 4.5 m deep and
// 2.8 m high around the camera at eye height.
struct RoomPreset {
    engine::Vector3 v1, v2, v3, v4;
    float high;
};
constexpr RoomPreset kDefaultRoom{{1, -1.4f, -0.5f}, {1, -1.4f, 4}, {-1, -1.4f, 4}, {-1, -1.4f, -0.5f}, 2.8f};

// The room box of the photo room set-up: five faces under the room root, each a grid repeated per
// metre with a highlight layer over it and an outline; it starts as the default room shape.
MeshController& AddRoomBox() {
    engine::SceneObject* room = engine::SceneObject::Create("Room");
    auto* box = engine::SceneObject::Create("MeshController")->AddComponent<MeshController>();
    box->settingcolor = engine::Color::white();
    box->normlecolor = {0.25f, 0.62f, 1, 1};
    const std::shared_ptr<engine::Material> grid =
        engine::Resources::LoadMaterial("Materials/BoxVisibleForAddModel");
    auto line = std::make_shared<engine::Material>("Unlit/Line");
    line->SetColor("_Color", engine::Color::white());
    struct Face {
        const char* name;
        const char* layer;
        WallSpace side;
        engine::Ref<engine::SceneObject> MeshController::*slot;
    };
    const Face faces[] = {{"Floor", "Floor", WallSpace::Down, &MeshController::g1},
                          {"Wall_Right", "Wall", WallSpace::Right, &MeshController::g2},
                          {"Wall_Forword", "Wall", WallSpace::Forword, &MeshController::g3},
                          {"Wall_Left", "Wall", WallSpace::Left, &MeshController::g4},
                          {"Ceiling", "Ceiling", WallSpace::Up, &MeshController::g5}};
    for (const Face& at : faces) {
        engine::SceneObject* face = engine::SceneObject::Create(at.name);
        face->layer = engine::LayerMask::NameToLayer(at.layer);
        face->transform()->SetParent(room->transform(), false);
        face->AddComponent<engine::MeshFilter>();
        face->AddComponent<engine::MeshCollider>();
        auto highlight = std::make_shared<engine::Material>("Transparent/Highlight");
        highlight->SetColor("_Color", MeshController::kPlain);
        face->AddComponent<engine::MeshRenderer>()->SetSharedMaterials({grid, std::move(highlight)});
        auto* outline = face->AddComponent<engine::LineRenderer>();
        outline->widthMultiplier = 0.02f;
        outline->SetSharedMaterial(line);
        face->AddComponent<BoxLineRenderer>()->wallSpace = at.side;
        box->*at.slot = face;
    }
    box->high = kDefaultRoom.high;
    box->CreateNewTypeBox(kDefaultRoom.v1, kDefaultRoom.v2, kDefaultRoom.v3, kDefaultRoom.v4,
                          kDefaultRoom.high);
    return *box;
}

// The default room-shape preset's toggle; going back to the first step switches it on again.
void AddDefaultPreset(engine::SceneObject& parent, CanvasOverlayEventsController& wizard) {
    engine::RectTransform& rect = AddElement(parent, "toggle_Default", {0, 1}, ToggleSetSpaceType::kOnSize);
    rect.SetAnchoredPosition({60, -60});
    rect.gameObject()->AddComponent<engine::Image>()->color = {0.13f, 0.45f, 0.75f, 0.9f};
    engine::RectTransform& check = AddStretched(*rect.gameObject(), "Checkmark");
    auto* graphic = AddPassive<engine::Image>(check, {1, 1, 1, 0});
    AddPassive<engine::Image>(AddElement(*check.gameObject(), "Mark", {0.5f, 0.5f}, {60, 60}));
    auto* toggle = rect.gameObject()->AddComponent<engine::Toggle>();
    toggle->graphic = graphic;
    toggle->SetIsOnWithoutNotify(true);
    auto* preset = rect.gameObject()->AddComponent<ToggleSetSpaceType>();
    preset->v_1 = kDefaultRoom.v1;
    preset->v_2 = kDefaultRoom.v2;
    preset->v_3 = kDefaultRoom.v3;
    preset->v_4 = kDefaultRoom.v4;
    preset->_high = kDefaultRoom.high;
    wizard.toggle_Default = toggle;
}

// The box's handles under the wizard's controls: the turn handles on the far wall's vertical edges
// and the tilt handle, each with its two arrows and (turn handles) the ring shown while held, and
// one edge handle per face that moves it once its edge has left the screen.
void AddSetUpHandles(engine::SceneObject& controls) {
    const engine::Color handle{1, 0.6f, 0.15f, 0.95f};
    const std::pair<const char*, WhichSide> turns[] = {{"UIFollow_Right", WhichSide::Right},
                                                       {"UIFollow_Left", WhichSide::Left},
                                                       {"UIFollow_Center", WhichSide::Center}};
    for (const auto& [name, side] : turns) {
        engine::RectTransform& rect = AddElement(controls, name, {1, 0.5f}, {110, 110});
        rect.SetPivot({0.5f, 0.5f});
        rect.SetAnchoredPosition({-120, -420});
        rect.gameObject()->AddComponent<engine::Image>()->color = handle;
        engine::SceneObject* arrows = AddStretched(*rect.gameObject(), "Arrows").gameObject();
        AddPassive<engine::Image>(AddElement(*arrows, "Up", {0.5f, 1}, {40, 40}));
        AddPassive<engine::Image>(AddElement(*arrows, "Down", {0.5f, 0}, {40, 40}));
        arrows->SetActive(false);
        engine::RectTransform& held = AddElement(*rect.gameObject(), "Held", {0.5f, 0.5f}, {150, 150});
        AddPassive<engine::Image>(held, {1, 0.6f, 0.15f, 0.4f});
        held.gameObject()->SetActive(false);
        rect.gameObject()->AddComponent<UIFollow>()->side = side;
    }
    const struct {
        const char* name;
        WallSpace face;
        engine::Vector2 anchor, position;
    } edges[] = {{"ImageDrag_Down", WallSpace::Down, {0.5f, 0}, {0, 420}},
                 {"ImageDrag_Up", WallSpace::Up, {0.5f, 1}, {0, -420}},
                 {"ImageDrag_Right", WallSpace::Right, {1, 0.5f}, {-80, 0}},
                 {"ImageDrag_Left", WallSpace::Left, {0, 0.5f}, {80, 0}}};
    for (const auto& edge : edges) {
        engine::RectTransform& rect = AddElement(controls, edge.name, edge.anchor, {120, 120});
        rect.SetAnchoredPosition(edge.position);
        rect.gameObject()->AddComponent<engine::Image>()->color = handle;
        engine::RectTransform& button = AddStretched(*rect.gameObject(), "Button_Set_Size");
        AddPassive<engine::Image>(button, {0, 0, 0, 0});
        auto* drag = rect.gameObject()->AddComponent<ImageDrag>();
        drag->sign_WallSpace = edge.face;
        drag->Button_Set_Size = button.gameObject();
    }
}

// The photo room set-up: the photo in the main camera's letterboxed view, the room box over it, and
// the wizard's steps on the UI root.
void BuildPhotoRoomScene() {
    UIRoot* root = AddUIRoot(false);
    engine::Camera* camera = AddMainCamera();
    MeshController& box = AddRoomBox();

    engine::SceneObject* background = AddCanvas("Canvas_Background");
    auto* backdrop = background->GetComponent<engine::Canvas>();
    backdrop->renderMode = engine::RenderMode::ScreenSpaceCamera;
    backdrop->worldCamera = camera;
    auto* adjust = background->AddComponent<AdjustScreen>();
    adjust->background = AddPassive<engine::Image>(AddStretched(*background, "Image_Background"));
    // Vertical fields of view, one row per lens class, by aspect class (4:3, 3:4, 16:9, 9:16, 1:1).
    adjust->fovs = {{"normalfov", {38, 50, 32, 58, 44}},
                    {"wideangle", {46, 60, 39, 68, 53}},
                    {"largewideangleone", {54, 69, 46, 76, 62}},
                    {"largewideangletwo", {62, 77, 53, 83, 70}},
                    {"superwideangle", {72, 86, 62, 90, 80}}};
    if (!root) {
        engine::Debug::LogError("the photo room set-up has no UI root: its steps are not shown");
        return;
    }
    auto& wizard = *root->gameObject()->AddComponent<CanvasOverlayEventsController>();
    wizard.t = &box;
    wizard.adjustScreen = adjust;
    // The steps' panels lie on the UI root itself, under its dialogs and toasts: the handles find
    // the wizard on their panel's parent.
    engine::SceneObject& canvas = *root->gameObject();
    canvas.AddComponent<engine::GraphicRaycaster>();
    // Touches on the overlay's controls are not face drags.
    canvas.AddComponent<ZheDang>();
    const engine::Color clear{0, 0, 0, 0};

    // On the canvas itself, so that it starts with the scene.
    AddDefaultPreset(canvas, wizard);
    engine::SceneObject* first = AddPanel(canvas, "panal_StepFirst", clear);
    first->GetComponent<engine::Image>()->raycastTarget = true;
    first->SetActive(true);
    wizard.panal_StepFirst = first;
    wizard.panel_stepfirst = first->AddComponent<engine::Button>();
    wizard.stepFirst_Return = &AddLabelledButton(*first, "stepFirst_Return", {0, 0}, {240, 135}, "Back");
    wizard.stepFirst_Next = &AddLabelledButton(*first, "stepFirst_Next", {1, 0}, {-240, 135}, "Next");
    wizard.turnLeft = &AddLabelledButton(*first, "turnLeft", {0.5f, 0}, {-200, 135}, "Turn L");
    wizard.turnRight = &AddLabelledButton(*first, "turnRight", {0.5f, 0}, {200, 135}, "Turn R");

    engine::SceneObject* controls = AddPanel(canvas, "panal_Controller", clear);
    wizard.panal_Controller = controls;
    engine::SceneObject* measures = AddStretched(*controls, "Panel").gameObject();
    const std::pair<const char*, engine::Ref<engine::Button> CanvasOverlayEventsController::*> labels[] = {
        {"height_Right", &CanvasOverlayEventsController::height_Right},
        {"height_Left", &CanvasOverlayEventsController::height_Left},
        {"width_Up", &CanvasOverlayEventsController::width_Up},
        {"width_Down", &CanvasOverlayEventsController::width_Down}};
    for (const auto& [name, field] : labels) {
        engine::Button& label = AddLabelledButton(*measures, name, {0, 0}, {0, 0}, "");
        engine::RectTransform::Of(*label.gameObject()).SetSizeDelta({260, 110});
        wizard.*field = &label;
    }

    AddSetUpHandles(*controls);
    // The height labels sit below the turn handles on the same edges, screen pixels.
    wizard.Offset_Height_Rular = -130;

    engine::SceneObject* stepOne = AddPanel(canvas, "panal_StepOne", clear);
    wizard.panal_StepOne = stepOne;
    wizard.stepOneButton_Return =
        &AddLabelledButton(*stepOne, "stepOneButton_Return", {0, 0}, {240, 135}, "Back");
    wizard.stepOneButton_Next =
        &AddLabelledButton(*stepOne, "stepOneButton_Next", {1, 0}, {-240, 135}, "Finish");
    wizard.selectFOV = &AddLabelledButton(*stepOne, "selectFOV", {0.5f, 0}, {0, 135}, "Lens");

    engine::SceneObject* ruler = AddPanel(canvas, "panal_SetScaleTool", {0, 0, 0, 0.3f});
    wizard.panal_SetScaleTool = ruler;
    wizard.SetScaleToolButton_Return =
        &AddLabelledButton(*ruler, "SetScaleToolButton_Return", {0, 0}, {240, 135}, "Cancel");
    wizard.SetScaleToolButton_Next =
        &AddLabelledButton(*ruler, "SetScaleToolButton_Next", {1, 0}, {-240, 135}, "Apply");
    // The ruler below the box, so that the measured edge stays in sight.
    if (ScrollViewRuler* wheels = ScrollViewRuler::Show(ruler->transform(), 2, 80)) {
        engine::RectTransform::Of(*wheels->gameObject()).SetAnchoredPosition({0, -900});
        wizard.scrollViewRuler = wheels;
    }
    engine::RectTransform& arrow = AddElement(*ruler, "arrow", {0, 0}, {24, 100});
    arrow.SetPivot({0.5f, 0});
    AddPassive<engine::Image>(arrow, {1, 0.8f, 0.2f, 1});
    wizard.arrow = &arrow;

    engine::SceneObject* warning = AddPanel(canvas, "panal_Warning", {0, 0, 0, 0.5f});
    wizard.panal_Warning = warning;
    wizard.Warning_Enter =
        &AddLabelledButton(*warning, "Warning_Enter", {0.5f, 0.5f}, {-220, -200}, "Finish");
    wizard.Warning_SetSize =
        &AddLabelledButton(*warning, "Warning_SetSize", {0.5f, 0.5f}, {220, -200}, "Set size");

    engine::SceneObject* loading = AddPanel(canvas, "image_Loading", {0, 0, 0, 0.55f});
    loading->GetComponent<engine::Image>()->raycastTarget = true;
    engine::RectTransform& message = AddElement(*loading, "Message", {0.5f, 0.5f}, {1400, 200});
    AddPassive<engine::Image>(message, {0.1f, 0.1f, 0.1f, 0.9f});
    auto* text = AddPassive<engine::Text>(AddStretched(*message.gameObject(), "Text"));
    text->fontSize = 60;
    text->alignment = engine::TextAnchor::MiddleCenter;
    wizard.image_Loading = loading;
    for (const char* above : {"Button_Showbuttons", "Center", "Top", "LoadingImage"})
        if (engine::SceneObject* shown = canvas.Find(above)) shown->transform()->SetAsLastSibling();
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
    if (auto* menu =
            products.panel_Menu ? products.panel_Menu->GetComponent<MenuButtonsController>() : nullptr)
        adding->NoFloorWarning = [menu = engine::Ref<MenuButtonsController>(menu)](const std::string& text) {
            if (menu) menu->NoFloorWarning(text);
        };
}

// The product card over the editor's canvas, where taps on it count as taps on the UI, closed by a tap
// on its backdrop; its related-goods strip goes under the UI root's centre, handed to the catalogue
// with the replace button.
void AddProductCard(engine::SceneObject& canvas, ProductsController& products) {
    engine::SceneObject* card = engine::Resources::Instantiate(kProductIntroduceTemplate, canvas.transform());
    if (!card) return;
    card->transform()->GetChild(0)->gameObject()->AddComponent<ProductIntroduceController>();
    products.panal_ProductIntroduce = card;
    // The scene's one catalogue panel is kept by the editor's panel manager.
    ProductHandOff::Bind(products, []() -> engine::Ref<ProductPanel>& {
        static engine::Ref<ProductPanel> unkept;
        PanelManager* manager = PanelManager::Instance();
        return manager ? manager->productPanel : unkept;
    });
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
    if (root) {
        AddEditorMenus(*canvas, *root, products, *init);
        AddSceneAdjust(*root, products, *init);
    }
    AddProductCard(*canvas, products);
    AddClickToCancel(root);
    products.objectLayer = engine::LayerMask::GetMask("Default");
    products.jiaohuLayer = engine::LayerMask::GetMask("Gizmo");
    products.wallLayer = engine::LayerMask::GetMask("Wall");
    AddFreeLookAndAdding(*canvas, *background, products);
}

} // namespace

std::vector<engine::SceneBuild> SceneBuildList(std::function<void()> buildAR) {
    // Named as the shell's scene names, so that a switch by name finds them.
    return {{kEntryScene, "MLoading", BuildEntryScene},
            {kPhotoRoomScene, "AddModel", BuildPhotoRoomScene},
            {kEditorScene, "BoxTest", BuildEditorScene},
            {kARScene, "DravelAR", buildAR ? std::move(buildAR) : [] {}},
            {kLoadingScene, "Loading", BuildEntryScene}};
}

} // namespace app
