/*
 * Builds the developers' scenes in code, one object at a time. LauncherScenes pairs each scene's
 * index and name with a build function, and the objects are created when that function runs. The
 * builders share helpers for cameras, canvases and child objects, then fill the components' fields
 * directly. Order counts: templates are registered before the launcher instantiates any, and an
 * object whose components need complete fields at their start is kept inactive until they are set.
 */
#include "devtests/LauncherScene.h"

#include "catalogue/CatalogueTemplates.h"
#include "devtests/CameraRotateContrller.h"
#include "devtests/DravelMain.h"
#include "devtests/EulerDemo.h"
#include "devtests/OnpointerdownTest.h"
#include "devtests/SQLiteDemo.h"
#include "devtests/Test.h"
#include "devtests/TwirlScripts.h"
#include "devtests/fffff.h"
#include "devtests/newnewnew.h"
#include "editing/EditingTemplates.h"
#include "editing/ProductHighlightingController.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/RoomSetupTemplates.h"
#include "shell/LoadingController.h"
#include "shell/ShellTemplates.h"
#include "shell/UIRoot.h"

#include <memory>
#include <tuple>
#include <vector>

namespace app {
namespace {

// The launcher's buttons, by the names its component looks for, with their labels.
constexpr std::pair<const char*, const char*> kButtons[] = {
    {"Button_Close", "Outline"},
    {"Button_AddModel", "Editor"},
    {"Button_BoxTest", "BoxTest"},
    {"Button_AR", "AR"},
    {"Button_LZ_Test", "LZ test"},
    {"Button_ProductPanel", "Catalogue"},
    {"Button_StartCoroutineManager", "Routine"},
    {"Button_ProductDetailInfo", "Detail"},
    {"Button_MessageNoTitle", "Confirm"},
    {"Button_MessageInput", "Name"},
    // Last, below the others, so that the earlier buttons keep their places.
    {"Button_ScrollViewRuler_Show", "Ruler"},
    {"Button_ScrollViewRuler_Change", "Ruler 2 m 8"},
    {"Button_RelatedGoods", "Related"},
};

// The name is more than a label: the launcher component finds its buttons by the names given here.
engine::SceneObject* Child(engine::SceneObject& parent, const char* name) {
    engine::SceneObject* child = engine::SceneObject::Create(name);
    child->transform()->SetParent(parent.transform(), false);
    return child;
}

// Also creates a directional light, so a scene built with this helper is lit. Only the camera is
// returned, for callers that add components to it.
engine::SceneObject* AddMainCamera(engine::Vector3 position) {
    engine::SceneObject* camera = engine::SceneObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->transform()->SetPosition(position);
    camera->AddComponent<engine::Camera>();
    engine::SceneObject* light = engine::SceneObject::Create("Directional Light");
    light->transform()->SetEulerAngles({50, -30, 0});
    light->AddComponent<engine::Light>()->type = engine::LightType::Directional;
    return camera;
}

engine::SceneObject* AddCanvas(const char* name) {
    engine::SceneObject* canvas = engine::SceneObject::Create(name);
    // Called for its effect on the object; the returned reference isn't needed here.
    engine::RectTransform::Of(*canvas);
    canvas->AddComponent<engine::Canvas>();
    return canvas;
}

// Lays the buttons out in a grid. The width of 1700 holds exactly two columns, 2 x 820 + 60, so
// the 13 entries of kButtons take seven rows, the last with one button. A wider cell or gap would
// leave room for one column only.
void AddButtons(engine::SceneObject& canvas) {
    engine::SceneObject* holder = Child(canvas, "UIButtons");
    engine::RectTransform& area = engine::RectTransform::Of(*holder);
    area.SetSizeDelta({1700, 1500});
    area.SetAnchoredPosition({0, 600});
    auto* grid = holder->AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = {820, 240};
    grid->spacing = {60, 60};
    grid->childAlignment = engine::TextAnchor::UpperCenter;
    // Each name must match the string that DravelMain::Start binds. A new button needs an entry
    // here as well as a field, a handler and a bind call there; if the entry is missing, Start
    // logs an error.
    for (const auto& [name, label] : kButtons) {
        engine::SceneObject* button = Child(*holder, name);
        engine::RectTransform::Of(*button);
        button->AddComponent<engine::Image>()->color = {0.2f, 0.45f, 0.8f, 1};
        button->AddComponent<engine::Button>();
        engine::SceneObject* textObject = Child(*button, "Text");
        engine::RectTransform& text = engine::RectTransform::Of(*textObject);
        // Anchors at opposite corners stretch the label with its button, so it follows whatever
        // cell size the grid sets.
        text.SetAnchorMin({0, 0});
        text.SetAnchorMax({1, 1});
        auto* caption = textObject->AddComponent<engine::Text>();
        caption->text = label;
        caption->fontSize = 72;
        caption->alignment = engine::TextAnchor::MiddleCenter;
        // Keeps the label from catching the pointer, so a press on the text reaches the button
        // below it.
        caption->raycastTarget = false;
    }
}

// Builds the launcher from the UI root down to the component that drives it. The buttons exist
// before DravelMain is added, because its Start searches the scene for them by name.
void BuildLauncherScene() {
    // The template sets are registered first so that Instantiate can find the prefabs by path,
    // here and later when a button opens product UI.
    RegisterShellTemplates();
    RegisterEditingTemplates();
    RegisterCatalogueTemplates();
    RegisterRoomSetupTemplates();
    engine::SceneObject* root = engine::Resources::Instantiate("Prefabs/UIRoot");
    // Hides the loading picture, which would otherwise be left as the prefab has it. The chained
    // tests cover a prefab that couldn't be made, one without a UIRoot component and one without a
    // picture.
    if (UIRoot* ui = root ? root->GetComponent<UIRoot>() : nullptr; ui && ui->LoadingImage)
        ui->LoadingImage->gameObject()->SetActive(false);
    // The scene-changing buttons ask for LoadingController::Instance and log an error if there is
    // none.
    engine::SceneObject::Create("LoadingController")->AddComponent<LoadingController>();

    AddMainCamera({0, 0, -6});
    // The outline test's object, in the lower part of the screen.
    engine::SceneObject* scanTip = engine::Resources::Instantiate("Cube");
    if (scanTip) {
        scanTip->name = "ScanTip";
        scanTip->transform()->SetPosition({0, -2.5f, 0});
        scanTip->transform()->SetEulerAngles({20, 30, 0});
        // DravelMain::OnClose looks for this component on ScanTip. If the cube couldn't be made,
        // ScanTip stays null and that button logs an error instead.
        scanTip->AddComponent<ProductHighlightingController>();
    }

    engine::SceneObject* canvas = AddCanvas("Canvas_Launcher");
    // Below the UI root, so that its dialogs cover the buttons.
    canvas->GetComponent<engine::Canvas>()->sortingOrder = -1;
    AddButtons(*canvas);

    auto* launcher = engine::SceneObject::Create("DravelMain")->AddComponent<DravelMain>();
    launcher->ScanTip = scanTip;
    // The detail test's product and the dialogs' language keys.
    launcher->param1 = "quit";
    // With these values the plain dialog logs "continueDesign" on cancel and "quit" on confirm,
    // while the input dialog logs them the other way round, because it passes one more text.
    launcher->param2 = "continueDesign";
    launcher->param3 = "quit";
    launcher->param4 = "continueDesign";
}

// A one-colour picture for the slideshow.
std::shared_ptr<const engine::Sprite> Plain(engine::Color color) {
    // The colour list must hold one entry per pixel, 4 x 4 = 16, and the sprite's rectangle covers
    // the whole texture. Change these numbers together.
    auto texture = std::make_shared<engine::Texture2D>(4, 4);
    texture->SetPixels(std::vector<engine::Color>(16, color));
    return std::make_shared<engine::Sprite>(engine::Sprite{texture, engine::Rect(0, 0, 4, 4)});
}

// Makes a child with a rect transform, sized and placed in one call. Returning the transform lets
// callers go on to add components through its gameObject.
engine::RectTransform& Element(engine::SceneObject& parent, const char* name, engine::Vector2 size,
                               engine::Vector2 position) {
    engine::RectTransform& rect = engine::RectTransform::Of(*Child(parent, name));
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

// Puts several independent test components into one scene: a twirl and an orbit on the camera,
// held turns on the cube, a slideshow and a touch counter on the canvas, and a database demo on an
// object of its own.
void BuildTestBehavioursScene() {
    engine::SceneObject* camera = AddMainCamera({0, 0, -5});
    auto* twirl = camera->AddComponent<TwirlScripts>();
    twirl->material = std::make_shared<engine::Material>(engine::Camera::kTwirl);
    twirl->angle = 60;
    engine::SceneObject* target = engine::Resources::Instantiate("Cube");
    if (target) {
        target->name = "Target";
        target->AddComponent<EulerDemo>();
        // The cube that EulerDemo turns is also what the camera is aimed at, so without a cube
        // neither component is added.
        camera->AddComponent<CameraRotateContrller>()->Target = target;
    }
    engine::SceneObject* canvas = AddCanvas("Canvas_Tests");
    engine::RectTransform& slides = Element(*canvas, "Slideshow", {600, 400}, {0, -1200});
    slides.gameObject()->AddComponent<engine::Image>();
    slides.gameObject()->AddComponent<Test>()->sprites = {
        Plain({0.9f, 0.3f, 0.3f, 1}), Plain({0.3f, 0.8f, 0.4f, 1}), Plain({0.3f, 0.4f, 0.9f, 1})};
    auto* counter = canvas->AddComponent<OnpointerdownTest>();
    // Pairs each text's name with the member it belongs in and its x position, so one loop body
    // builds both: t1 at -300 and t2 at 300, on the same height.
    for (auto [name, field, x] : {std::tuple{"t1", &OnpointerdownTest::t1, -300.0f},
                                  std::tuple{"t2", &OnpointerdownTest::t2, 300.0f}}) {
        auto* text = Element(*canvas, name, {400, 160}, {x, 1400}).gameObject()->AddComponent<engine::Text>();
        text->text = "0";
        text->fontSize = 96;
        text->alignment = engine::TextAnchor::MiddleCenter;
        text->raycastTarget = false;
        // Stores the text through the member pointer, so the first pass fills counter->t1 and the
        // second counter->t2.
        counter->*field = text;
    }
    engine::SceneObject::Create("SQLiteDemo")->AddComponent<SQLiteDemo>();
}

void BuildPlaneFromPointsScene() {
    AddMainCamera({0, 1.5f, -4});
    engine::SceneObject* marker = engine::Resources::Instantiate("Cube");
    if (marker) {
        marker->name = "Marker";
        marker->transform()->localScale = {0.1f, 0.1f, 0.1f};
        marker->transform()->SetPosition({0, -100, 0}); // the template stays out of sight
    }
    // The marker is passed on even when it is null, so the component then has no object in go.
    engine::SceneObject::Create("newnewnew")->AddComponent<newnewnew>()->go = marker;
    engine::SceneObject* room = engine::SceneObject::Create("Room");
    room->SetActive(false); // the surfaces are set before the builder starts
    auto* builder = room->AddComponent<fffff>();
    // The corners go round the floor in order: near left, far left, far right, near right. They
    // span x from -2 to 2 and z from 0 to 4, a 4 by 4 square at height 0.
    builder->v1 = {-2, 0, 0};
    builder->v2 = {-2, 0, 4};
    builder->v3 = {2, 0, 4};
    builder->v4 = {2, 0, 0};
    builder->high = 2.8f;
    const auto material = engine::Resources::LoadMaterial("Materials/FX_Matte Shadow");
    // Points at the builder's own fields so that the loop can fill them. This list and the names
    // below are matched by position and must have equal length, since the loop's bound comes from
    // this one alone.
    engine::Ref<engine::SceneObject>* surfaces[] = {&builder->g1, &builder->g2, &builder->g3,
                                                    &builder->g4, &builder->g5, &builder->g6};
    const char* names[] = {"Floor", "WallLeft", "WallFar", "WallRight", "Top", "UvTest"};
    for (std::size_t k = 0; k < std::size(surfaces); ++k) {
        engine::SceneObject* surface = Child(*room, names[k]);
        surface->AddComponent<engine::MeshFilter>();
        surface->AddComponent<engine::MeshCollider>();
        // The six surfaces share one material, so a change made to it shows on all of them.
        surface->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
        *surfaces[k] = surface;
    }
    // Only g6 is given a mesh here, an empty one; the filters of g1 to g5 are left as they were
    // added.
    builder->g6->GetComponent<engine::MeshFilter>()->sharedMesh = std::make_shared<engine::Mesh>();
    // Must stay last: by now the corners, the height and the six surfaces are set, so the builder
    // doesn't start with empty fields.
    room->SetActive(true);
}

} // namespace

// Lists the scenes without building them; the functions are passed on to be called later. The
// indexes run from 5 to 7 and have to agree with the places the scenes get in the app's build
// list.
std::vector<engine::SceneBuild> LauncherScenes() {
    return {{kLauncherScene, "DravelMain", BuildLauncherScene},
            {kTestBehavioursScene, "TestBehaviours", BuildTestBehavioursScene},
            {kPlaneFromPointsScene, "PlaneFromPoints", BuildPlaneFromPointsScene}};
}

} // namespace app
