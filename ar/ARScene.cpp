/*
 * Assembles the AR scene from code: camera, light, session, ground, marker, hints and buttons are
 * created, then tied together by references. BuildARScene runs the helpers in dependency order,
 * since the button panel needs the products controller and the driver needs nearly everything
 * before it. Much of the result starts inactive and is brought up by the driver as the ground
 * search moves on. Two layers keep the rays apart: the ground lies on "Floor" for aiming, while
 * touches on products use "Default".
 */
#include "ar/ARScene.h"

#include "ar/ARButtonPanel.h"
#include "ar/DravelAR.h"
#include "ar/MCamera.h"
#include "ar/ModelTouch.h"
#include "catalogue/CatalogueTemplates.h"
#include "editing/ProductsController.h"
#include "engine/ar/ARBackground.h"
#include "engine/ar/ARSession.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/PanelManager.h"
#include "scenes/SceneBuildList.h"
#include "shell/MToggle.h"
#include "shell/UIRoot.h"

namespace app {
namespace {

// A flat square `size` across on the object's xz plane, texture coordinates 0 to uvExtent.
void AddFlatSquare(engine::SceneObject& object, float size, std::shared_ptr<engine::Material> material,
                   float uvExtent = 1) {
    // The corners lie h to each side of the origin, so a size of 10 runs from -5 to 5. Both
    // triangles, 0-1-2 and 0-2-3, wind the same way and their edge cross product points to +y, so
    // the square faces up; reversing the order would turn it face down.
    auto mesh = std::make_shared<engine::Mesh>();
    const float h = size / 2;
    mesh->vertices = {{-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}};
    mesh->uv = {{0, 0}, {0, uvExtent}, {uvExtent, uvExtent}, {uvExtent, 0}};
    mesh->SetSubMeshCount(1);
    mesh->SetTriangles({0, 1, 2, 0, 2, 3}, 0);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    object.AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
    object.AddComponent<engine::MeshRenderer>()->SetSharedMaterials({std::move(material)});
}

// The camera with the session's picture behind the scene, and the child camera that draws the
// picture alone for the captures.
engine::Camera* AddARCamera() {
    engine::Camera* camera = AddMainCamera();
    // Brought close, to 5 cm at one unit a metre, so that a product is not cut open when the user
    // walks right up to it.
    camera->nearClipPlane = 0.05f;
    camera->gameObject()->AddComponent<engine::ar::ARBackground>();
    // Its culling mask of 0 leaves out every scene layer. It stays inactive here, so it does not
    // draw alongside the main camera.
    engine::SceneObject* feedOnly = engine::SceneObject::Create("Camera");
    feedOnly->transform()->SetParent(camera->transform(), false);
    feedOnly->AddComponent<engine::Camera>()->cullingMask = 0;
    feedOnly->SetActive(false);
    camera->gameObject()->AddComponent<MCamera>();
    return camera;
}

// The ground: its collider on the floor layer that the aiming ray hits, and its grid.
engine::SceneObject* AddGround() {
    engine::SceneObject* ground = engine::SceneObject::Create("Ground");
    // The layer name must match the one behind the driver's FloorLayer mask in BuildARScene; with
    // a different name the aiming ray would pass through the ground and nothing could be placed.
    ground->layer = engine::LayerMask::NameToLayer("Floor");
    auto* box = ground->AddComponent<engine::BoxCollider>();
    // Far wider than the visible 20 m grid, so aiming still works beyond the grid's edge.
    box->size = {1000, 0.001f, 1000};
    engine::SceneObject* grid = engine::SceneObject::Create("Ground_wangge");
    grid->transform()->SetParent(ground->transform(), false);
    grid->layer = ground->layer;
    // 20 m around the anchor; the driver repeats the grid 100000 times over the texture's extent,
    // so an extent of 20 / 100000 gives one cell a metre.
    AddFlatSquare(*grid, 20, engine::Resources::LoadMaterial("Materials/BoxVisibleForAddModel"),
                  20.0f / 100000);
    // Hidden until the driver's CreateAnchor has a plane and moves the ground to it.
    ground->SetActive(false);
    return ground;
}

// The footprint marker: 10 units across at scale 1, so its scale is the footprint in metres.
engine::SceneObject* AddMarker() {
    // The collider covers the same 10 by 10 as the mesh and scales with it, so a touch anywhere on
    // the drawn footprint hits the marker. The driver compares the touched object with this one to
    // place the product.
    engine::SceneObject* marker = engine::SceneObject::Create("ScanTip");
    auto material = std::make_shared<engine::Material>("Transparent/Marker");
    material->SetColor("_Color", {0.2f, 0.7f, 1, 0.45f});
    AddFlatSquare(*marker, 10, material);
    marker->AddComponent<engine::BoxCollider>()->size = {10, 0.01f, 10};
    marker->SetActive(false);
    return marker;
}

// The text is no raycast target, so a hint lying over the view does not swallow touches.
engine::SceneObject* AddHint(engine::SceneObject& canvas, const char* name, const char* text, float y) {
    engine::RectTransform& rect = AddElement(canvas, name, {0.5f, 0.5f}, {900, 120});
    rect.SetAnchoredPosition({0, y});
    auto* label = rect.gameObject()->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = 48;
    label->raycastTarget = false;
    label->alignment = engine::TextAnchor::MiddleCenter;
    return rect.gameObject();
}

// Each group gets the same place and size, so groups created here overlap unless moved; the panel
// is expected to show them in turn.
template <class Group> Group& AddGroup(engine::SceneObject& panel, const char* name) {
    engine::RectTransform& rect = AddElement(panel, name, {0.5f, 0}, {1000, 200});
    rect.SetAnchoredPosition({0, 60});
    return *rect.gameObject()->AddComponent<Group>();
}

// Takes the group as a plain Component, so one helper serves all four group types. The x offset is
// relative to the group, which is why paired buttons use -120 and 120.
engine::Ref<engine::Button> AddGroupButton(engine::Component& group, const char* name, float x) {
    engine::SceneObject* button = AddButton(*group.gameObject(), name);
    engine::RectTransform::Of(*button).SetAnchoredPosition({x, 0});
    return engine::Ref<engine::Button>(button->GetComponent<engine::Button>());
}

// The button panel with its four groups and the return button with its label.
ARButtonPanel& AddButtonPanel(engine::SceneObject& canvas, ProductsController& products) {
    engine::SceneObject* object = AddStretched(canvas, "PanelARButton").gameObject();
    auto& panel = *object->AddComponent<ARButtonPanel>();
    auto& one = AddGroup<ButtonPanelOne>(*object, "ButtonPanelOne");
    one.Button_AddProduct = AddGroupButton(one, "Button_AddProduct", -120);
    one.Button_TakePicture = AddGroupButton(one, "Button_TakePicture", 120);
    auto& two = AddGroup<ButtonPanelTwo>(*object, "ButtonPanelTwo");
    two.Button_Place = AddGroupButton(two, "Button_Place", 120);
    engine::SceneObject* toggle = AddButton(*two.gameObject(), "Toggle_Place");
    engine::RectTransform::Of(*toggle).SetAnchoredPosition({-120, 0});
    two.Toggle_Place = engine::Ref<MToggle>(toggle->AddComponent<MToggle>());
    auto& three = AddGroup<ButtonPanelThree>(*object, "ButtonPanelThree");
    // Raised from 60 to 280, which is 220 higher; with rows 200 high that leaves 20 between them,
    // so this group can show together with one of the others.
    engine::RectTransform::Of(*three.gameObject()).SetAnchoredPosition({0, 280});
    three.button_Introduction = AddGroupButton(three, "button_Introduction", -300);
    three.button_Replace = AddGroupButton(three, "button_Replace", -100);
    three.button_Copy = AddGroupButton(three, "button_Copy", 100);
    three.button_Delete = AddGroupButton(three, "button_Delete", 300);
    three.gameObject()->SetActive(false);
    auto& four = AddGroup<ButtonPanelFour>(*object, "ButtonPanelFour");
    four.Button_AddProduct = AddGroupButton(four, "Button_AddProduct", -200);
    four.Button_Save = AddGroupButton(four, "Button_Save", 0);
    four.Button_Save_Select = AddGroupButton(four, "Button_Save_Select", 200);
    // Hidden on its own, so activating group four does not bring this button up with it.
    four.Button_Save_Select->gameObject()->SetActive(false);
    // Group three is not in the list because it was hidden above. The casts give the braced list
    // one element type; three different pointer types could not be deduced.
    for (engine::Component* group :
         {static_cast<engine::Component*>(&one), static_cast<engine::Component*>(&two),
          static_cast<engine::Component*>(&four)})
        group->gameObject()->SetActive(false);
    panel.buttonPanelOne = engine::Ref<ButtonPanelOne>(&one);
    panel.buttonPanelTwo = engine::Ref<ButtonPanelTwo>(&two);
    panel.buttonPanelThree = engine::Ref<ButtonPanelThree>(&three);
    panel.buttonPanelFour = engine::Ref<ButtonPanelFour>(&four);

    // The selected product's buttons: the room's copy and delete, the catalogue for a replacement.
    products.panal_ProductsController = three.gameObject();
    // The controller gets the same button objects that the panel holds, so hiding or disabling one
    // affects both. Delete also carries the panel's own listener, added below.
    products.button_Copy = three.button_Copy;
    products.button_Delete = three.button_Delete;
    // Captured by value in the listeners and tested at each click, so a click after the panel is
    // gone does nothing.
    const engine::Ref<ARButtonPanel> self(&panel);
    three.button_Delete->onClick.Add([self] {
        if (self) self->On_Delete();
    });
    // Opens the catalogue directly and not through OnAddProduct, which deselects first: a
    // replacement needs the product to stay selected.
    three.button_Replace->onClick.Add([self] {
        if (self) self->ShowCatalogue();
    });
    return panel;
}

} // namespace

// Builds everything in one pass. The products assembly must exist before AddButtonPanel, which
// hands it the selected product's buttons, and the panel before the driver, because the two refer
// to each other through testAr and PanelARButton.
void BuildARScene() {
    RegisterCatalogueTemplates();
    UIRoot* root = AddUIRoot(false);
    engine::Camera* camera = AddARCamera();
    engine::SceneObject* light = engine::SceneObject::Create("Directional Light");
    light->transform()->SetEulerAngles({50, -30, 0});
    light->AddComponent<engine::Light>()->type = engine::LightType::Directional;
    ProductsController& products = AddProductsAssembly();
    // The same layer as ModelTouch's mask below, and apart from the ground's, so a touch on the
    // floor does not count as a touch on a product.
    products.objectLayer = engine::LayerMask::GetMask("Default");
    engine::SceneObject* sessionObject = engine::SceneObject::Create("AR Session");
    auto* session = sessionObject->AddComponent<engine::ar::ARSession>();
    auto* point = sessionObject->AddComponent<engine::ar::ARPointCloud>();
    engine::SceneObject* ground = AddGround();
    engine::SceneObject* marker = AddMarker();
    sessionObject->AddComponent<ModelTouch>()->layerMask = engine::LayerMask::GetMask("Default");

    engine::SceneObject* canvas = AddCanvas("Canvas_AR");
    canvas->AddComponent<engine::GraphicRaycaster>();
    canvas->AddComponent<PanelManager>();
    // A child of the canvas and not of the panel, so it stays visible while the panel is inactive.
    // Anchors and pivot at (0, 1) pin it to the top left corner, 40 units in and 40 down.
    engine::SceneObject* leave = AddButton(*canvas, "Button_Return");
    engine::RectTransform& corner = engine::RectTransform::Of(*leave);
    corner.SetAnchorMin({0, 1});
    corner.SetAnchorMax({0, 1});
    corner.SetPivot({0, 1});
    corner.SetAnchoredPosition({40, -40});
    auto* label = AddStretched(*leave, "Text").gameObject()->AddComponent<engine::Text>();
    label->fontSize = 40;
    label->raycastTarget = false;
    label->alignment = engine::TextAnchor::MiddleCenter;
    ARButtonPanel& panel = AddButtonPanel(*canvas, products);
    panel.Button_Return = engine::Ref<engine::Button>(leave->GetComponent<engine::Button>());
    // Inactive until the driver's Begin switches it on and gives it its first state.
    panel.gameObject()->SetActive(false);

    auto* driver = canvas->AddComponent<DravelAR>();
    panel.testAr = engine::Ref<DravelAR>(driver);
    driver->UIRoot = engine::Ref<UIRoot>(root);
    driver->PanelARButton = engine::Ref<ARButtonPanel>(&panel);
    // The three hints follow one another: this one shows from the start, Begin swaps it for
    // ScanGroup, and CreateAnchor swaps that for AddProductTip. The latter two therefore start
    // hidden.
    driver->FirstTip = engine::Ref<engine::SceneObject>(AddHint(*canvas, "FirstTip", "AR", 300));
    engine::SceneObject* scan = AddHint(*canvas, "ScanGroup", "...", 300);
    scan->SetActive(false);
    driver->ScanGroup = engine::Ref<engine::SceneObject>(scan);
    engine::SceneObject* tip = AddHint(*canvas, "AddProductTip", "+", -500);
    tip->SetActive(false);
    driver->AddProductTip = engine::Ref<engine::SceneObject>(tip);
    driver->ScanTip = engine::Ref<engine::SceneObject>(marker);
    driver->Ground = engine::Ref<engine::SceneObject>(ground);
    driver->session = engine::Ref<engine::ar::ARSession>(session);
    driver->background =
        engine::Ref<engine::ar::ARBackground>(camera->gameObject()->GetComponent<engine::ar::ARBackground>());
    // More than a display: the driver reads this component's enabled flag as the sign that the
    // ground is still being searched.
    driver->point = engine::Ref<engine::ar::ARPointCloud>(point);
    driver->FloorLayer = engine::LayerMask::GetMask("Floor");
}

} // namespace app
