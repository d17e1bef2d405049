#include "scenes/SceneBuildList.h"

#include "editing/ProductsController.h"
#include "editing/RevocationCantroller.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "models/ModelPool.h"
#include "scenes/CanvasOverlayEventsController.h"
#include "scenes/DravelAR.h"
#include "scenes/InitScene.h"
#include "scenes/ReturnButtonClickedEvent.h"
#include "session/DataManager.h"
#include "session/ResourceManager.h"
#include "session/SceneDataController.h"
#include "shell/ShellTemplates.h"
#include "shell/UIRoot.h"

namespace app {
namespace {

// Every scene's dialogs and panels go under its UI root; only the entry scene shows the loading veil.
void AddUIRoot(bool withVeil) {
    engine::SceneObject* root = engine::Resources::Instantiate("Prefabs/UIRoot");
    auto* ui = root ? root->GetComponent<UIRoot>() : nullptr;
    if (!withVeil && ui && ui->LoadingImage) ui->LoadingImage->gameObject()->SetActive(false);
}

void AddMainCamera() {
    engine::SceneObject* camera = engine::SceneObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<engine::Camera>();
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
void AddProductsAssembly() {
    engine::SceneObject::Create("ProductsController")->AddComponent<ProductsController>();
    engine::SceneObject::Create("RevocationCantroller")->AddComponent<RevocationCantroller>();
    engine::SceneObject::Create("ModelPool")->AddComponent<ModelPool>();
}

void BuildEntryScene() {
    RegisterShellTemplates();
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

void BuildEditorScene() {
    AddUIRoot(false);
    AddMainCamera();
    engine::SceneObject* light = engine::SceneObject::Create("Directional Light");
    light->transform()->SetEulerAngles({50, -30, 0});
    light->AddComponent<engine::Light>()->type = engine::LightType::Directional;
    AddProductsAssembly();
    auto* init = engine::SceneObject::Create("InitScene")->AddComponent<InitScene>();
    engine::SceneObject* canvas = AddCanvas("Canvas_Editor");
    engine::SceneObject* view = engine::SceneObject::Create("RawImage");
    view->transform()->SetParent(canvas->transform(), false);
    engine::RectTransform::Of(*view);
    auto* picture = view->AddComponent<engine::RawImage>();
    picture->raycastTarget = false; // the photo view takes touches through the scene, not as UI
    init->rawImage = picture;
    AddButton(*canvas, "Button_Return")->AddComponent<ReturnButtonClickedEvent>();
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
