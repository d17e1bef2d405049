/*
 * Sets up the editor scene from the session's data and turns between the design's views. Awake
 * prepares the design data, auto-save and the product categories; Start sizes the render texture
 * to the background picture, builds the room meshes from the floor corners, poses the main camera
 * and raises the visit event last. SceneDataController holds the shared picture, pose and room
 * measures, DataManager the current background path. A view change sets that path first, then
 * loads the pictures and glides the camera; late callbacks compare the path to recognise an
 * outdated request.
 */
#include "scenes/InitScene.h"

#include "editing/ProductsController.h"
#include "editing/ProductsInfo.h"
#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "models/ModelPool.h"
#include "scenes/FreeLookController.h"
#include "session/AutoSaveController.h"
#include "session/CameraSettingData.h"
#include "session/DataManager.h"
#include "session/ProductCategoryManager.h"
#include "session/ProductPanelData.h"
#include "session/SceneDataController.h"
#include "shell/ExtensionMethods.h"

#include <algorithm>
#include <cmath>

namespace app {
namespace {

// The canvas at the top of the element's hierarchy.
engine::Canvas* RootCanvasOf(const engine::Component& element) {
    engine::Canvas* root = nullptr;
    // Keeps climbing after the first hit, so with nested canvases the outermost one wins.
    for (const engine::Transform* at = element.transform(); at; at = at->parent())
        if (auto* canvas = at->GetComponent<engine::Canvas>()) root = canvas;
    return root;
}

// A mesh of the vertices on the object, drawn with the material and hit through the same mesh.
std::shared_ptr<engine::Mesh> AttachMesh(engine::SceneObject& target, std::vector<engine::Vector3> vertices,
                                         const std::shared_ptr<engine::Material>& material) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = target.name;
    const std::size_t count = vertices.size();
    mesh->vertices = std::move(vertices);
    mesh->SetSubMeshCount(1);
    // The indices depend on the vertex count alone, so the order of the vertices decides which way
    // the surface faces.
    mesh->SetTriangles(engine::Mesh::FanTriangles(count), 0);
    target.AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
    target.AddComponent<engine::MeshCollider>()->sharedMesh = mesh;
    target.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    // Handed back so that the caller can still add texture coordinates or normals to the same mesh
    // the filter and the collider hold.
    return mesh;
}

std::shared_ptr<engine::Material> RoomMaterial(const char* path) {
    auto material = engine::Resources::LoadMaterial(path);
    // A missing material is logged and returned as null; the caller still goes on to build the
    // mesh and its collider.
    if (!material)
        engine::Debug::LogError(std::string("InitScene: the material \"") + path + "\" is missing");
    return material;
}

// Wall i of the outline: the next corner, this corner, both raised by the height.
std::vector<engine::Vector3> WallQuad(const std::vector<engine::Vector3>& points, std::size_t i,
                                      engine::Vector3 height) {
    // The modulo closes the outline: with four corners, wall 3 runs from corner 3 back to corner
    // 0.
    const engine::Vector3& next = points[(i + 1) % points.size()];
    return {next, points[i], points[i] + height, next + height};
}

std::vector<engine::Vector3> Ceiling(const std::vector<engine::Vector3>& points, engine::Vector3 height) {
    std::vector<engine::Vector3> raised;
    // Walked backwards so that the ceiling winds opposite to the floor and faces down into the
    // room.
    for (auto at = points.rbegin(); at != points.rend(); ++at)
        raised.push_back(*at + height);
    return raised;
}

// The 1-based number of the view shown; none without a hub or a valid number.
std::optional<int> CurrentView(const DataManager* hub) {
    if (!hub) return std::nullopt;
    const auto found = hub->dic_Wall_Floor_Curtain.find("camera");
    return found == hub->dic_Wall_Floor_Curtain.end() ? std::nullopt
                                                      : SessionRecord::ParseIndex(found->second);
}

// The pose's lens, and the background's canvas just in front of its far plane.
void ApplyLens(engine::Camera& camera, const CameraData& pose, const engine::Image* background) {
    camera.fieldOfView = pose.fov;
    camera.nearClipPlane = pose.near;
    camera.farClipPlane = pose.far;
    // At 0.9 of the far distance the picture stays inside the view volume yet behind nearer room
    // surfaces; a far plane of 100 puts it at 90.
    if (engine::Canvas* canvas = background ? RootCanvasOf(*background) : nullptr)
        canvas->planeDistance = pose.far * 0.9f;
}

void SetFirstText(engine::Transform& element, const std::string& text) {
    if (auto* label = element.gameObject()->GetComponentInChildren<engine::Text>(true)) label->text = text;
}

} // namespace

std::vector<PlacedProduct> PlacedProducts() {
    std::vector<PlacedProduct> placed;
    const ProductsController* products = ProductsController::Instance();
    if (!products) return placed;
    for (const engine::Ref<engine::Transform>& product : products->products) {
        if (!product) continue;
        const ProductsInfo* info = product->gameObject()->GetComponent<ProductsInfo>();
        // Products without item data are left out, so each record returned has a data pointer that
        // was not null when it was taken.
        if (!info || !info->productItemData) continue;
        placed.push_back(
            {product->position(), product->eulerAngles(), product->localScale, info->productItemData.get()});
    }
    return placed;
}

void InitScene::Awake() {
    DataManager* hub = DataManager::Instance();
    if (hub && hub->val) CameraSettingData::Instace().InitData(*hub->val);
    gameObject()->AddComponent<AutoSaveController>()->placedProducts = PlacedProducts;
    // The first save waits two seconds. The component may be gone by then, so the callback holds a
    // Ref and tests it before use.
    Invoke(
        [self = engine::Ref<InitScene>(this)] {
            if (self) self->Deleysava();
        },
        2);
    // Lowered before InitChoiceItem is called, since its callback raises the flag; in the other
    // order a callback that ran at once would be overwritten.
    ProductPanelData::Instance().isInitFinish = false;
    Interface::Create()->getDesignSorting({}, [](const Interface::Json* val) {
        const std::optional<std::string> module = ShownModule(val);
        if (!module) return;
        ProductCategoryManager::Instance().Module(*module);
        ProductPanelData::Instance().Module(*module);
    });
    ProductCategoryManager::Instance().InitChoiceItem(
        [] { ProductPanelData::Instance().isInitFinish = true; });
}

std::optional<std::string> InitScene::ShownModule(const nlohmann::ordered_json* val) {
    const Interface::Json* list = ExtensionMethods::GetHashtableArray(val, "list");
    if (!list) return std::nullopt;
    // The first entry that qualifies wins, in list order: "sort" must be present, but its value is
    // not compared. An entry whose isShow is "0" or whose module is empty is passed over, and if
    // none is left the caller keeps its modules unchanged.
    for (const Interface::Json& entry : *list) {
        if (!entry.is_object() || !entry.contains("sort") || !entry.contains("isShow")) continue;
        if (ExtensionMethods::GetHashtableStringValue(&entry, "isShow") != "1") continue;
        if (const std::string module = ExtensionMethods::GetHashtableStringValue(&entry, "module");
            !module.empty())
            return module;
    }
    return std::nullopt;
}

void InitScene::Deleysava() {
    if (auto* saver = GetComponent<AutoSaveController>()) saver->SaveLocalDataFirst();
}

void InitScene::OnDisable() {
    // The id is held only after Start has subscribed, so without a hub there is nothing to remove.
    // Resetting it keeps a second disable from removing the same id again.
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
    DataManager* hub = DataManager::Instance();
    // Subscribed before the rest of the set-up, so that an event raised while Start is still
    // running already reaches LoadingAllProducts.
    if (hub)
        productsFinished = hub->OnCameraSettingDataFinish.Add([self = engine::Ref<InitScene>(this)] {
            if (self) self->LoadingAllProducts();
        });
    if (hub && hub->camera_Count > 1 && littleWindowsController) {
        littleWindowsController->gameObject()->SetActive(true);
        littleWindowsController->CanChangeViewWarning();
    }
    SceneDataController* scene = SceneDataController::Instance();
    if (image) image->sprite = scene->background;
    if (scene->background)
        ConfigScreen(*scene->background);
    else
        engine::Debug::LogError("InitScene: no background picture: the room is drawn to the screen");
    if (hub && !hub->backgroundPath.empty()) LoadingBackgroundAndMore();
    CreatBox(scene->pointers, scene->high);
    ConfigCamera();
    if (menuButtons) menuButtons->InitMenuPanal(scene->canAdjustBackground);
    if (trans_Lithting) {
        engine::Transform& light = *trans_Lithting->transform();
        // The light keeps its own pitch, takes its yaw from this object and has its roll set to
        // zero.
        light.SetLocalEulerAngles({light.localEulerAngles().x, transform()->localEulerAngles().y, 0});
    }
    // Raised last, so that handlers find the room meshes, the camera pose and the menu already set
    // up.
    if (hub && !hub->OnDesignVisit.empty()) hub->OnDesignVisit.Raise();
}

void InitScene::ConfigScreen(const engine::Sprite& picture) {
    const float w = picture.rect.width, h = picture.rect.height;
    const auto W = static_cast<float>(engine::Screen::width()),
               H = static_cast<float>(engine::Screen::height());
    if (!(w > 0 && h > 0 && W > 0 && H > 0)) {
        engine::Debug::LogError("InitScene: the background picture or the screen has no size");
        return;
    }
    // Picture and screen shape as width over height; comparing them tells which screen side the
    // picture fills.
    const float d = w / h, c = W / H;
    SceneDataController* scene = SceneDataController::Instance();
    // The table's size fills the screen's photo band in canvas units.
    float bandWidth, bandHeight;
    int depth;
    // The picture is at least as wide in shape as the screen, so it fills the width and leaves
    // margins above and below. A square picture (d = 1) on a 1000 by 2000 screen (c = 0.5) covers
    // the full width and 0.5 of the height.
    if (c <= d) {
        scene->screen_Change_width = 1;
        scene->screen_Change_height = c / d;
        bandWidth = static_cast<float>(kLongestSide);
        bandHeight = std::trunc(static_cast<float>(kLongestSide) / d);
        depth = 16;
    } else {
        // Here the picture is narrower than the screen and fills its height: d = 0.5 on a square
        // screen covers 0.5 of the width. The band is still measured in units where the screen's
        // width equals kLongestSide.
        scene->screen_Change_width = d / c;
        scene->screen_Change_height = 1;
        bandWidth = std::trunc(d * static_cast<float>(kLongestSide) / c);
        bandHeight = std::trunc(static_cast<float>(kLongestSide) / c);
        depth = 24;
    }
    // A picture taller than the screen's shape would ask for more than the longest side allows: the
    // texture shrinks and the fit container scales it back onto the band.
    const float longest = std::max(bandWidth, bandHeight);
    // For d = 0.5 and c = 0.4 the band is kLongestSide wide and twice that high, so shrink is 0.5:
    // the texture becomes half of kLongestSide by kLongestSide, and the fit container is scaled by
    // 2.
    const float shrink =
        longest > static_cast<float>(kLongestSide) ? static_cast<float>(kLongestSide) / longest : 1;
    const auto side = [&](float band) {
        // The longest side is returned directly, because a rounding error in band * shrink could
        // fall just below kLongestSide and be truncated to one less.
        return band == longest && shrink < 1 ? kLongestSide : static_cast<int>(std::trunc(band * shrink));
    };
    const int width = side(bandWidth), height = side(bandHeight);
    renderTexture =
        std::make_shared<engine::RenderTexture>(width, height, depth, engine::RenderTextureFormat::RGB565);
    const engine::Vector2 size{static_cast<float>(width), static_cast<float>(height)};
    if (rawImage) {
        rawImage->renderTexture = renderTexture;
        rawImage->rectTransform().SetSizeDelta(size);
        if (engine::Transform* panel = rawImage->transform()->parent()) {
            engine::RectTransform::Of(*panel->gameObject()).SetSizeDelta(size);
            // Only a container between the panel and the canvas is scaled; scaling the canvas
            // object itself would affect the rest of its elements too.
            if (engine::Transform* fit = panel->parent(); fit && !fit->GetComponent<engine::Canvas>())
                fit->localScale = {1 / shrink, 1 / shrink, 1};
        }
    }
    if (Image_Minimap) {
        Image_Minimap->renderTexture = renderTexture;
        // At least 1, so a zero or negative setting cannot divide by zero; it shows the minimap at
        // the texture's full size instead.
        const int reduction = std::max(1, minimap_shrink_size);
        const engine::Vector2 small{static_cast<float>(width / reduction),
                                    static_cast<float>(height / reduction)};
        Image_Minimap->rectTransform().SetSizeDelta(small);
        if (Image_Minimap_Parent) Image_Minimap_Parent->SetSizeDelta(small + engine::Vector2(30, 30));
    }
    if (engine::Camera* camera = engine::Camera::main()) camera->targetTexture = renderTexture;
    // A new texture is shown unzoomed.
    scene->center_Larger = {static_cast<float>(width / 2), static_cast<float>(height / 2)};
    scene->background_size_times = 1;
}

void InitScene::CreatBox(const std::vector<engine::Vector3>& points, float high) {
    // Fewer than three corners enclose no floor. Returning here leaves no half-built room: neither
    // the grid object nor the surfaces exist yet.
    if (points.size() < 3) {
        engine::Debug::LogError("InitScene: the room has " + std::to_string(points.size()) +
                                " floor corners: no room meshes");
        return;
    }
    const engine::Vector3 height{0, high, 0};
    const std::size_t n = points.size();
    // The room is built twice from the same corners: first as a grid under one parent, then as the
    // surfaces on their own layers. The underscore in the grid's part names keeps the two sets
    // apart.
    engine::SceneObject* grid = engine::SceneObject::Create("wangge");
    const auto gridPart = [grid](const std::string& name) {
        engine::SceneObject* part = engine::SceneObject::Create(name);
        part->transform()->SetParent(grid->transform(), false);
        return part;
    };
    CreatMeshNew(*gridPart("_Down"), points);
    for (std::size_t i = 0; i < n; ++i)
        CreatMeshNew(*gridPart("_" + std::to_string(i)), WallQuad(points, i, height));
    CreatMeshNew(*gridPart("_Up"), Ceiling(points, height));
    // The grid starts hidden as a whole; ProductsController receives the parent, through which the
    // parts can be switched together.
    grid->SetActive(false);
    if (ProductsController* products = ProductsController::Instance()) products->wangge = grid;

    const auto surface = [](const std::string& name, const char* layer) {
        engine::SceneObject* part = engine::SceneObject::Create(name);
        part->layer = engine::LayerMask::NameToLayer(layer);
        return part;
    };
    // The order matters to FreeLookController, whose list CreatMesh appends to: floor, walls by
    // index, ceiling. Four corners add six renderers, with wall i directly after the floor and the
    // walls before it.
    CreatMesh(*surface("Down", "Floor"), points);
    for (std::size_t i = 0; i < n; ++i)
        CreatMesh(*surface(std::to_string(i), "Wall"), WallQuad(points, i, height));
    CreatMesh(*surface("Up", "Ceiling"), Ceiling(points, height));
}

void InitScene::CreatMeshNew(engine::SceneObject& target, std::vector<engine::Vector3> vertices) {
    static const char* const kGrid = "Materials/BoxVisibleForAddModel";
    const float s = SceneDataController::Instance()->scale;
    std::vector<engine::Vector2> uv(vertices.size());
    // Texture coordinates are lengths divided by the scene scale, so the pattern keeps its size on
    // walls of different lengths. A wall 3 long and 2 high at scale 0.5 runs to (6, 4). Below four
    // vertices, or with a scale that is not positive, the coordinates keep their defaults.
    if (vertices.size() >= 4 && s > 0) {
        const engine::Vector3 &a = vertices[0], &b = vertices[1], &c = vertices[2], &d = vertices[3];
        const float ab = engine::Vector3::Distance(a, b) / s;
        uv[1] = {ab, 0};
        uv[2] = {ab, engine::Vector3::Distance(b, c) / s};
        uv[3] = {0, engine::Vector3::Distance(a, d) / s};
    }
    AttachMesh(target, std::move(vertices), RoomMaterial(kGrid))->uv = std::move(uv);
}

void InitScene::CreatMesh(engine::SceneObject& target, std::vector<engine::Vector3> vertices) {
    static const char* const kSurface = "Materials/FX_Matte Shadow";
    const std::shared_ptr<engine::Mesh> mesh =
        AttachMesh(target, std::move(vertices), RoomMaterial(kSurface));
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    // The renderer is registered only if the controller exists at this moment; nothing here adds
    // it later, so the controller has to be in place before CreatBox runs.
    if (FreeLookController* look = FreeLookController::Instance())
        look->walls.emplace_back(target.GetComponent<engine::MeshRenderer>());
}

void InitScene::ConfigCamera() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const CameraData& pose = SceneDataController::Instance()->cameraData;
    // The start pose is set in one step; ConfigCameraLerp is the gliding counterpart used when the
    // view changes.
    camera->transform()->SetRotation(pose.rotation);
    camera->transform()->SetPosition(pose.position);
    ApplyLens(*camera, pose, image.get());
}

void InitScene::LoadingBackgroundAndMore() {
    // The neighbours belong to the view being left, so they are dropped at once rather than kept
    // until the new ones arrive.
    next_background.reset();
    last_background.reset();
    DataManager* hub = DataManager::Instance();
    if (!hub) return;
    // A copy, not a reference: the hub's path changes with the next turn, and the comparison in
    // the callbacks needs the path this request started with.
    const std::string path = hub->backgroundPath;
    const engine::Ref<InitScene> self(this);
    // A picture that arrives after the view has changed again belongs to an earlier view.
    const auto current = [self, path] {
        const DataManager* now = DataManager::Instance();
        return self && now && now->backgroundPath == path;
    };
    // The three pictures load one after another, each request starting in the callback before it:
    // first the one to show, then the previous view's, then the next view's. The path is checked
    // again at each stage, so turning the view in between ends the chain.
    hub->StartRoutine(hub->LoadTextureWithPathAndSize(path, kLongestSide, [self, current](auto picture) {
        if (!current()) {
            engine::Debug::Log("InitScene: a background for an earlier view arrived late and is not shown");
            return;
        }
        SceneDataController::Instance()->background = picture;
        if (self->image) self->image->sprite = picture;
        DataManager* hub = DataManager::Instance();
        // With a single view there is no neighbour to load ahead.
        if (hub->camera_Count <= 1) return;
        hub->StartRoutine(hub->LoadTextureWithPathAndSize(
            hub->GetTheLastbackgroundPath(), kLongestSide, [self, current](auto last) {
                if (!current()) return;
                self->last_background = last;
                DataManager* hub = DataManager::Instance();
                hub->StartRoutine(hub->LoadTextureWithPathAndSize(hub->GetTheNextbackgroundPath(),
                                                                  kLongestSide, [self, current](auto next) {
                                                                      if (current())
                                                                          self->next_background = next;
                                                                  }));
            }));
    }));
}

void InitScene::TurnUp() {
    const DataManager* hub = DataManager::Instance();
    // Wraps past the end: with three views, 1 goes to 2 and 3 goes to 1. The hub is used only once
    // a view was found, which CurrentView reports for a non-null hub alone.
    if (const std::optional<int> view = CurrentView(hub); view && hub->camera_Count >= 1)
        TurnTo(*view % hub->camera_Count + 1, i_TurnUp);
}

void InitScene::TurnDown() {
    const DataManager* hub = DataManager::Instance();
    // The opposite wrap: with three views, 1 goes to 3 and 3 goes to 2.
    if (const std::optional<int> view = CurrentView(hub); view && hub->camera_Count >= 1)
        TurnTo(*view <= 1 ? hub->camera_Count : *view - 1, i_TurnDown);
}

void InitScene::TurnTo(int view, engine::RoutineHandle& handle) {
    DataManager* hub = DataManager::Instance();
    const std::string number = std::to_string(view);
    // The path has to be stored before LoadingBackgroundAndMore, which copies it as the mark of
    // the current request.
    hub->backgroundPath = hub->ChangeBackgroundPath("camera", number, true);
    LoadingBackgroundAndMore();
    hub->ConfigCameraData(number);
    // Both directions are stopped, since two glides running together would pull the camera towards
    // different poses.
    StopRoutine(i_TurnUp);
    StopRoutine(i_TurnDown);
    // Cleared before the new routine starts: handle refers to one of these two fields, so clearing
    // afterwards would lose the new routine's handle.
    i_TurnUp = i_TurnDown = 0;
    handle = StartRoutine(ConfigCameraLerp());
    // An earlier warning still waiting out its second would otherwise hide the label that the new
    // one has just shown.
    StopRoutine(ienu_viewWarning);
    ienu_viewWarning = StartRoutine(ViewWarning());
}

engine::Routine InitScene::ConfigCameraLerp() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) co_return;
    const engine::Ref<engine::Camera> held(camera);
    // Copied so that the target stays fixed during the glide even if the shared pose changes. The
    // lens is applied at once; only position, rotation and the picture's colour move gradually.
    const CameraData pose = SceneDataController::Instance()->cameraData;
    ApplyLens(*camera, pose, image.get());
    // The camera can be destroyed between two frames, so the Ref is tested again after each wait.
    while (held) {
        engine::Transform& at = *held->transform();
        // A step of 0.2 leaves 0.8 of the distance, so the glide needs a cut-off: from 1 unit away
        // it drops below 0.1 after 11 steps. Rotation and colour take smaller steps and are
        // completed here. If two views share a position, the first check already jumps to the new
        // rotation.
        if (engine::Vector3::Distance(at.position(), pose.position) < 0.1f) {
            at.SetPosition(pose.position);
            at.SetRotation(pose.rotation);
            if (image) image->color = engine::Color::white();
            co_return;
        }
        at.SetPosition(engine::Vector3::Lerp(at.position(), pose.position, 0.2f));
        at.SetRotation(engine::Quaternion::Slerp(at.rotation(), pose.rotation, 0.05f));
        if (image) image->color = engine::Color::Lerp(image->color, engine::Color::white(), 0.03f);
        co_await engine::NextFrame{};
    }
}

engine::Routine InitScene::ViewWarning() {
    if (!viewWarning) co_return;
    const DataManager* hub = DataManager::Instance();
    const std::optional<int> view = CurrentView(hub);
    // Written before the label is activated, so the previous view's number does not appear first.
    // Without a known view the number is left out.
    SetFirstText(*viewWarning->transform(),
                 (hub ? hub->getLanguageValue("visualangle") : "") + (view ? std::to_string(*view) : ""));
    viewWarning->gameObject()->SetActive(true);
    co_await engine::Seconds{1};
    // Tested again because the label may have been destroyed during the one-second wait.
    if (viewWarning) viewWarning->gameObject()->SetActive(false);
}

} // namespace app
