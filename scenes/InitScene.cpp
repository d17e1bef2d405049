#include "scenes/InitScene.h"

#include "editing/ProductsController.h"
#include "editing/ProductsInfo.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/ui/RectTransform.h"
#include "models/ModelPool.h"
#include "session/AutoSaveController.h"
#include "session/CameraSettingData.h"
#include "session/DataManager.h"
#include "session/ProductCategoryManager.h"
#include "session/ProductPanelData.h"
#include "session/SceneDataController.h"

#include <memory>

namespace app {
namespace {

// The editor's placed products as the draft reads them.
std::vector<PlacedProduct> PlacedProducts() {
    std::vector<PlacedProduct> placed;
    const ProductsController* products = ProductsController::Instance();
    if (!products) return placed;
    for (const engine::Ref<engine::Transform>& product : products->products) {
        if (!product) continue;
        const ProductsInfo* info = product->gameObject()->GetComponent<ProductsInfo>();
        if (!info || !info->productItemData) continue;
        placed.push_back(
            {product->position(), product->eulerAngles(), product->localScale, info->productItemData.get()});
    }
    return placed;
}

} // namespace

void InitScene::Awake() {
    DataManager* hub = DataManager::Instance();
    if (hub && hub->val) CameraSettingData::Instace().InitData(*hub->val);
    AutoSaveController* saver = gameObject()->AddComponent<AutoSaveController>();
    saver->placedProducts = PlacedProducts;
    Invoke(
        [saver = engine::Ref<AutoSaveController>(saver)] {
            if (saver) saver->SaveLocalDataFirst();
        },
        2);
}

void InitScene::OnDisable() {
    if (DataManager* hub = DataManager::Instance(); hub && productsFinished)
        hub->OnCameraSettingDataFinish.Remove(*productsFinished);
    productsFinished.reset();
}

void InitScene::LoadingAllProducts() {
    const std::vector<ProductItemData>& products = *CameraSettingData::Instace().LoginProductData;
    engine::Debug::Log("the design's " + std::to_string(products.size()) + " products are complete");
    if (ModelPool* pool = ModelPool::Instance())
        pool->AddDaata(products);
    else
        engine::Debug::LogError("the editor has no model assembly: the design's products are not built");
}

void InitScene::Start() {
    // The catalogue waits for the category tree of this scene before it builds its filters.
    ProductPanelData::Instance().isInitFinish = false;
    ProductCategoryManager::Instance().InitChoiceItem(
        [] { ProductPanelData::Instance().isInitFinish = true; });
    if (DataManager* hub = DataManager::Instance()) {
        productsFinished = hub->OnCameraSettingDataFinish.Add([self = engine::Ref<InitScene>(this)] {
            if (self) self->LoadingAllProducts();
        });
        if (!hub->OnDesignVisit.empty()) hub->OnDesignVisit.Raise();
    }

    SceneDataController* scene = SceneDataController::Instance();
    engine::Camera* camera = engine::Camera::main();
    const engine::Sprite* picture = scene->background.get();
    if (!camera || !picture || picture->rect.width <= 0 || picture->rect.height <= 0) {
        engine::Debug::LogError(
            "InitScene: no main camera or no background picture: the room is drawn to the screen");
        return;
    }
    camera->targetTexture = std::make_shared<engine::RenderTexture>(static_cast<int>(picture->rect.width),
                                                                    static_cast<int>(picture->rect.height));
    // The picture fills the screen along the axis where it is relatively wider.
    const float pictureAspect = picture->rect.width / picture->rect.height;
    const float screenAspect =
        static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    scene->screen_Change_width = pictureAspect >= screenAspect ? 1 : pictureAspect / screenAspect;
    scene->screen_Change_height = pictureAspect >= screenAspect ? screenAspect / pictureAspect : 1;
    scene->center_Larger = {picture->rect.width / 2, picture->rect.height / 2};

    ConfigCamera();
    // The picture lies behind the room; the meshes over it draw only where products stand.
    auto background = std::make_shared<engine::CommandBuffer>();
    background->name = "background";
    background->Blit(picture->texture);
    camera->AddCommandBuffer(engine::CameraEvent::BeforeForwardOpaque, background);
    if (rawImage) {
        rawImage->renderTexture = camera->targetTexture;
        engine::RectTransform& band = rawImage->rectTransform();
        const engine::Vector2 half{scene->screen_Change_width / 2, scene->screen_Change_height / 2};
        band.SetAnchorMin(engine::Vector2(0.5f, 0.5f) - half);
        band.SetAnchorMax(engine::Vector2(0.5f, 0.5f) + half);
        band.SetSizeDelta({0, 0});
        band.SetAnchoredPosition({0, 0});
    }
}

void InitScene::ConfigCamera() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const CameraData& pose = SceneDataController::Instance()->cameraData;
    camera->transform()->SetPosition(pose.position);
    camera->transform()->SetRotation(pose.rotation);
    camera->fieldOfView = pose.fov;
    camera->nearClipPlane = pose.near;
    camera->farClipPlane = pose.far;
}

} // namespace app
