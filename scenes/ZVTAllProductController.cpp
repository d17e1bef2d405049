/*
 * Places a picked catalogue product and queues its model once two independent results have met: a
 * placeholder in the room and the product's description. Return clones the record and places it
 * through CreateProduct, directly for types 0 and 2 and after a walk over several frames for type
 * 1, then asks for the description. The two results find each other by uid, in walking while the
 * walk runs and in ModelPool's TheBlueBox afterwards. The placeholder's timer marks that a
 * description is still awaited, and Queue accepts one only while it runs.
 */
#include "scenes/ZVTAllProductController.h"

#include "catalogue/ProductItem.h"
#include "editing/ProductsController.h"
#include "editing/ProductsInfo.h"
#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "models/ModelPool.h"
#include "scenes/FreeLookController.h"
#include "session/DataManager.h"
#include "session/ResourceTool.h"
#include "session/SceneDataController.h"
#include "shell/EventManager.h"
#include "shell/SessionHub.h"
#include "shell/SimpleTimer.h"
#include "shell/UIRoot.h"

namespace app {
namespace {

struct TextureSize {
    int width = 0, height = 0;
};

// The main camera's target texture, or the screen when it draws there.
TextureSize ViewSize() {
    const engine::Camera* camera = engine::Camera::main();
    // The rays start from pixels of this texture, so its size and not the screen's has to give the
    // start point.
    if (camera && camera->targetTexture)
        return {camera->targetTexture->width(), camera->targetTexture->height()};
    return {engine::Screen::width(), engine::Screen::height()};
}

const FreeLookController* FreeLookOn() {
    const FreeLookController* look = FreeLookController::Instance();
    return look && look->isFreeLook ? look : nullptr;
}

// Scene metres to the record's millimetres, z up.
engine::Vector3 ToRecord(engine::Vector3 point) {
    // The point (1, 0.5, 2) becomes (1000, 2000, 500).
    return engine::Vector3(point.x, point.z, point.y) * 1000.0f;
}

const char* MissKey(int type, bool wall) {
    if (wall) return "walldetectErr";
    return type == 2 ? "roofdetectErr" : "grounddetectErr";
}

} // namespace

void ZVTAllProductController::OnEnable() {
    // The handler holds a Ref and tests it before use, since the event may come when the component
    // no longer exists.
    const engine::Ref<ZVTAllProductController> self(this);
    EventManager::Instance().RegisterEvent(EventKey::OnProductPanelClose, [self](const std::any& obj) {
        if (self) self->Return(obj);
    });
}

void ZVTAllProductController::OnDisable() {
    EventManager::Instance().RemoveListening(EventKey::OnProductPanelClose);
}

void ZVTAllProductController::Return(const std::any& obj) {
    ProductsController* products = productsController.get();
    if (products) products->execute = true;
    ProductItem* const* tile = std::any_cast<ProductItem*>(&obj);
    // A close without a pick selects the current product again and adds nothing.
    if (!tile || !*tile) {
        if (products) products->SetCurrentProduct(products->CurrentProduct());
        return;
    }
    // A clone, because placing writes position, angle and source into the record, and the tile's
    // own record has to stay as it was for the next pick.
    productItemData = std::make_shared<ProductItemData>((*tile)->productItemData.Clone());
    if (DataManager* hub = DataManager::Instance()) hub->ProductItemData_AR = *productItemData;
    const bool free = FreeLookOn() != nullptr;
    const TextureSize view = ViewSize();
    switch (productItemData->productsType()) {
    case 0:
    case 2:
        // In free look the point comes from the controller and screenpointer is left alone.
        // Otherwise a view of 1080 by 1920 gives (540, 274), low in the picture. Type 2 is cast at
        // the ground as well; CreateProduct raises it afterwards.
        if (!free)
            screenpointer = {static_cast<float>(view.width / 2), static_cast<float>(view.height / 7), 0};
        CreateProduct(layerMask_Ground);
        break;
    case 1:
        if (!free)
            screenpointer = {static_cast<float>(view.width / 2), static_cast<float>(view.height / 2), 0};
        // The entry goes in before the routine starts: the routine erases it when the walk ends,
        // and OnDescribed takes it as the sign that the placeholder does not exist yet.
        walking.emplace(productItemData->uid, std::nullopt);
        StartRoutine(MoveAndCreatProduct(layerMask_Wall));
        break;
    default:
        engine::Debug::LogWarning("ZVTAllProductController: the product " + productItemData->id +
                                  " has type " + std::to_string(productItemData->productsType()) +
                                  ": it is not placed");
        break;
    }
    // Asked last, so that even an immediate answer finds the placeholder or the walk's entry. For
    // a type that was not placed it finds neither, and Queue drops it.
    RequestDescription(productItemData);
}

void ZVTAllProductController::RequestDescription(const std::shared_ptr<ProductItemData>& record) {
    const engine::Ref<ZVTAllProductController> self(this);
    // The uid is captured by value because productItemData may belong to a later pick when the
    // answer comes.
    const std::int64_t uid = record->uid;
    ResourceTool::Create("getinfo_" + record->id)
        ->GetProductInfo(*record, [self, uid](ProductItemData& filled) {
            if (self) self->OnDescribed(uid, filled);
        });
}

void ZVTAllProductController::OnDescribed(std::int64_t uid, const ProductItemData& filled) {
    // A wall walk still looking for its wall keeps the first description for its placeholder, as a
    // placed product takes only its first.
    if (const auto walk = walking.find(uid); walk != walking.end()) {
        if (!walk->second) walk->second = filled;
        return;
    }
    Queue(uid, filled);
}

void ZVTAllProductController::Queue(std::int64_t uid, const ProductItemData& filled) {
    ModelPool* pool = ModelPool::Instance();
    if (!pool) return;
    const auto box = pool->TheBlueBox.find(uid);
    if (box == pool->TheBlueBox.end()) return; // no placement: nothing to build
    if (!box->second) {
        engine::Debug::Log("ZVTAllProductController: the product " + filled.id +
                           " was removed before its description came");
        return;
    }
    ProductsInfo* info = box->second->gameObject()->GetComponent<ProductsInfo>();
    // No timer running: the description already came (a second one would queue the model twice).
    if (!info || !info->productItemData || info->isovertime || !info->timer) return;
    // Returns with the timer still running, so a later description that has units can be accepted
    // until the time is up.
    if (filled.OBJFILES->empty()) {
        engine::Debug::LogWarning("ZVTAllProductController: no model units came for " + filled.id);
        return;
    }
    info->StopTimer();
    // The placement stays as it is now (it may have been moved meanwhile); the description brings
    // the units, the size, the order and, for an spu, its id and type.
    ProductItemData& placed = *info->productItemData;
    placed.OBJFILES = filled.OBJFILES;
    placed.Size = filled.Size;
    placed.Horder = filled.Horder;
    placed.Dorder = filled.Dorder;
    placed.id = filled.id;
    placed.type = filled.type;
    placed.ProductItemDataType = filled.ProductItemDataType;
    pool->AddDaata(info->productItemData);
}

engine::Routine ZVTAllProductController::MoveAndCreatProduct(engine::LayerMask mask) {
    // Held separately because another pick may replace productItemData while this routine waits
    // for a frame; it is put back before CreateProduct reads it.
    const std::shared_ptr<ProductItemData> record = productItemData;
    const std::int64_t uid = record->uid;
    if (!FreeLookOn()) {
        engine::Vector2 p{screenpointer.x, screenpointer.y};
        float increment = 0;
        // The step grows by kWalkStep after each miss, starting from 0. In a view 1000 high the
        // rays go through rows 500, 500, 550, 650 and 800; the next step of 200 would reach 1000,
        // the view's height, and ends the walk.
        while (true) {
            const engine::Camera* camera = engine::Camera::main();
            engine::RaycastHit hit;
            if (!camera ||
                engine::Physics::Raycast(camera->ScreenPointToRay({p.x, p.y, 0}), hit, kRayDistance, mask))
                break;
            if (p.y + increment >= static_cast<float>(ViewSize().height)) break;
            p = {screenpointer.x, p.y + increment};
            increment += kWalkStep;
            co_await engine::NextFrame{};
        }
        // CreateProduct casts its own ray from this point, so it meets the wall just found, or
        // reports the miss when the walk ran out of rows.
        screenpointer = {p.x, p.y, 0};
    }
    productItemData = record;
    // Copied before the erase destroys it. Once the entry is gone, a description that comes later
    // goes straight to Queue.
    const std::optional<ProductItemData> described = walking[uid];
    walking.erase(uid);
    // If the placement failed, there is no placeholder to take the description and it is dropped.
    if (CreateProduct(mask) && described) Queue(uid, *described);
}

engine::Transform* ZVTAllProductController::CreateProduct(engine::LayerMask mask) {
    if (!productItemData) return nullptr;
    ProductItemData& record = *productItemData;
    ProductsController* products = productsController.get();
    const bool wall = mask == layerMask_Wall;
    engine::Quaternion rotation = engine::Quaternion::identity();
    engine::Vector3 point;
    if (const FreeLookController* look = FreeLookOn()) {
        if (wall) {
            rotation = engine::Quaternion::FromToRotation(engine::Vector3::forward(), look->wallnormal);
            point = look->wallCenter;
        } else {
            point = look->center;
        }
    } else {
        const engine::Camera* camera = engine::Camera::main();
        engine::RaycastHit hit;
        if (!camera ||
            !engine::Physics::Raycast(camera->ScreenPointToRay(screenpointer), hit, kRayDistance, mask)) {
            // A miss leaves before the record or the selected product has been changed, so the
            // current product stays in place and is selected again.
            if (products) products->SetCurrentProduct(products->CurrentProduct());
            const std::string warning = SessionHub::Language(MissKey(record.productsType(), wall));
            engine::Debug::LogWarning("ZVTAllProductController: nothing under the view's point for " +
                                      record.id + ": " + warning);
            if (NoFloorWarning) NoFloorWarning(warning);
            return nullptr;
        }
        // The hit normal points out of the wall; negated, it turns the product's forward axis into
        // the wall. On the ground the up axis follows the normal instead.
        rotation = wall ? engine::Quaternion::FromToRotation(engine::Vector3::forward(), -hit.normal)
                        : engine::Quaternion::FromToRotation(engine::Vector3::up(), hit.normal);
        point = hit.point;
    }

    record.model_Position = ToRecord(point);
    if (record.productsType() == 2) {
        const SceneDataController* scene = SceneDataController::Instance();
        // Type 2 is lifted above the hit by its scaled height: a hit at y 0 with Size.z 300 gives
        // z 300 at scale 1 and 150 at scale 0.5.
        record.model_Position.z = point.y * 1000 + record.Size.z * (scene ? scene->scale : 1.0f);
    }
    record.sourceIndex = 1;

    engine::Transform* replaced = products ? products->CurrentProduct() : nullptr;
    if (replaced) {
        const ProductsInfo* old = replaced->gameObject()->GetComponent<ProductsInfo>();
        // Only a product of the same type hands on its position, rotation and High. One of another
        // type is still removed, but the new product stays at the point found above.
        if (old && old->productItemData && old->productItemData->productsType() == record.productsType()) {
            record.model_Position = ToRecord(replaced->position());
            rotation = replaced->rotation();
            record.High = old->productItemData->High;
        }
        // The old product must outlive RemoveProduct: it is deactivated afterwards and goes into
        // the record's replaceproduct, which ShowReplaced receives if no placeholder can be made.
        products->RemoveProduct(replaced);
        replaced->gameObject()->SetActive(false);
        products->SetCurrentProduct(nullptr);
    } else if (record.productsType() == 0) {
        if (const engine::Camera* camera = engine::Camera::main()) {
            // The height difference is left out so that the target direction is level. On a level
            // floor the rotation is still the identity here, and the product's forward axis ends
            // up pointing away from the camera.
            const engine::Vector3 d = point - camera->transform()->position();
            rotation = rotation * engine::Quaternion::FromToRotation(rotation * engine::Vector3::forward(),
                                                                     engine::Vector3(d.x, 0, d.z));
        }
    }
    const engine::Vector3 e = rotation.eulerAngles();
    // The record's axes have y and z swapped: a yaw of 90 degrees about the scene's y becomes -90
    // in the third component.
    record.model_angle = {e.x, -e.z, -e.y};
    record.addsource = replaced ? 2 : 1;
    record.replaceproduct = replaced;

    ModelPool* pool = ModelPool::Instance();
    engine::Transform* placeholder = pool ? pool->CreateBlueBox(productItemData) : nullptr;
    if (!placeholder) {
        engine::Debug::LogError("ZVTAllProductController: no placeholder for " + record.id);
        ProductsInfo::ShowReplaced(record);
        return nullptr;
    }
    // Queue ignores a placeholder that has no timer, so it has to run before the description
    // arrives.
    if (auto* info = placeholder->gameObject()->GetComponent<ProductsInfo>()) info->BeginTimer();
    if (pool->firstTime) ListenForFirstTip();
    return placeholder;
}

void ZVTAllProductController::ListenForFirstTip() {
    const engine::Ref<ProductsController> products = productsController;
    // The handler captures the products controller and not this component, so it works
    // independently of this component's lifetime.
    EventManager::Instance().RegisterEvent(EventKey::OnFirstTipClose, [products](const std::any& value) {
        const bool* shown = std::any_cast<bool>(&value);
        if (!shown) return;
        if (products && products->panel_Menu) products->panel_Menu->SetActive(*shown);
        if (UIRoot* root = UIRoot::Instance()) root->SetXuanfuAnNiuShow(*shown);
    });
}

} // namespace app
