#include "devtests/LauncherScene.h"

#include "catalogue/CatalogueTemplates.h"
#include "devtests/DravelMain.h"
#include "editing/EditingTemplates.h"
#include "editing/ProductHighlightingController.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/LoadingController.h"
#include "shell/ShellTemplates.h"
#include "shell/UIRoot.h"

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
};

engine::SceneObject* Child(engine::SceneObject& parent, const char* name) {
    engine::SceneObject* child = engine::SceneObject::Create(name);
    child->transform()->SetParent(parent.transform(), false);
    return child;
}

void AddButtons(engine::SceneObject& canvas) {
    engine::SceneObject* holder = Child(canvas, "UIButtons");
    engine::RectTransform& area = engine::RectTransform::Of(*holder);
    area.SetSizeDelta({1700, 1500});
    area.SetAnchoredPosition({0, 600});
    auto* grid = holder->AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = {820, 240};
    grid->spacing = {60, 60};
    grid->childAlignment = engine::TextAnchor::UpperCenter;
    for (const auto& [name, label] : kButtons) {
        engine::SceneObject* button = Child(*holder, name);
        engine::RectTransform::Of(*button);
        button->AddComponent<engine::Image>()->color = {0.2f, 0.45f, 0.8f, 1};
        button->AddComponent<engine::Button>();
        engine::SceneObject* textObject = Child(*button, "Text");
        engine::RectTransform& text = engine::RectTransform::Of(*textObject);
        text.SetAnchorMin({0, 0});
        text.SetAnchorMax({1, 1});
        auto* caption = textObject->AddComponent<engine::Text>();
        caption->text = label;
        caption->fontSize = 72;
        caption->alignment = engine::TextAnchor::MiddleCenter;
        caption->raycastTarget = false;
    }
}

void BuildLauncherScene() {
    RegisterShellTemplates();
    RegisterEditingTemplates();
    RegisterCatalogueTemplates();
    engine::SceneObject* root = engine::Resources::Instantiate("Prefabs/UIRoot");
    if (UIRoot* ui = root ? root->GetComponent<UIRoot>() : nullptr; ui && ui->LoadingImage)
        ui->LoadingImage->gameObject()->SetActive(false);
    engine::SceneObject::Create("LoadingController")->AddComponent<LoadingController>();

    engine::SceneObject* camera = engine::SceneObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->transform()->SetPosition({0, 0, -6});
    camera->AddComponent<engine::Camera>();
    engine::SceneObject* light = engine::SceneObject::Create("Directional Light");
    light->transform()->SetEulerAngles({50, -30, 0});
    light->AddComponent<engine::Light>()->type = engine::LightType::Directional;
    // The outline test's object, in the lower part of the screen.
    engine::SceneObject* scanTip = engine::Resources::Instantiate("Cube");
    if (scanTip) {
        scanTip->name = "ScanTip";
        scanTip->transform()->SetPosition({0, -2.5f, 0});
        scanTip->transform()->SetEulerAngles({20, 30, 0});
        scanTip->AddComponent<ProductHighlightingController>();
    }

    engine::SceneObject* canvas = engine::SceneObject::Create("Canvas_Launcher");
    engine::RectTransform::Of(*canvas);
    // Below the UI root, so that its dialogs cover the buttons.
    canvas->AddComponent<engine::Canvas>()->sortingOrder = -1;
    AddButtons(*canvas);

    auto* launcher = engine::SceneObject::Create("DravelMain")->AddComponent<DravelMain>();
    launcher->ScanTip = scanTip;
    // The detail test's product and the dialogs' language keys.
    launcher->param1 = "quit";
    launcher->param2 = "continueDesign";
    launcher->param3 = "quit";
    launcher->param4 = "continueDesign";
}

} // namespace

std::vector<engine::SceneBuild> LauncherScenes() {
    return {{kLauncherScene, "DravelMain", BuildLauncherScene}};
}

} // namespace app
