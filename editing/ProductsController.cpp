#include "editing/ProductsController.h"

#include "editing/BrightnessUnit.h"
#include "editing/ClickToCancel.h"
#include "editing/EditRecords.h"
#include "editing/HighControllerSlider.h"
#include "editing/ProductHighlightingController.h"
#include "editing/ProductsInfo.h"
#include "editing/RoomFloor.h"
#include "editing/RotController.h"
#include "editing/ShowHighController.h"
#include "editing/ZheDang.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Pointer.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "session/SceneDataController.h"
#include "shell/UIRoot.h"

#include <algorithm>
#include <cmath>

namespace app {
namespace {

constexpr float kTapDistance = 500;

// Selected products move under physics and show their outline; the others stay put, unmarked.
void MarkSelected(engine::Transform& product, bool selected) {
    if (auto* body = product.GetComponent<engine::Rigidbody>()) body->isKinematic = !selected;
    if (auto* outline = product.GetComponent<ProductHighlightingController>())
        selected ? outline->HighlightingOn() : outline->HighlightingOff();
}

ProductItemData* Record(const engine::Transform& product) {
    const auto* info = product.GetComponent<ProductsInfo>();
    return info ? info->productItemData.get() : nullptr;
}

void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

float SceneScale() {
    const SceneDataController* scene = SceneDataController::Instance();
    return scene ? scene->scale : 1.0f;
}

} // namespace

void ProductsController::Awake() {
    s_instance = this;
    if (const SceneDataController* scene = SceneDataController::Instance())
        wall_Lines = Wall_Line::Outline(scene->pointers);
}

void ProductsController::SetCurrentProduct(engine::Transform* value) {
    wallproduct_gameobject = nullptr;
    adsorb = false;
    engine::Transform* previous = currentProduct.get();
    if (previous) MarkSelected(*previous, false);
    beforeProduct = previous;
    currentProduct = value;
    // Only a product that is left goes: destroying the one just selected would leave a dead selection.
    if (previous && previous != value) {
        if (auto* info = previous->GetComponent<ProductsInfo>(); info && info->badModel)
            engine::Destroy(previous->gameObject());
    }
    InitController(value);
    if (value) MarkSelected(*value, true);
    callback_currentProduct.Raise(value);

    if (!highControllerSlider) {
        highControllerSlider = HighControllerSlider::Show(
            panal_ProductsController ? panal_ProductsController->transform() : nullptr);
        if (highControllerSlider) {
            const engine::Ref<ProductsController> self(this);
            highControllerSlider->AddPointDownListener([self] {
                if (self) self->execute = false;
            });
            highControllerSlider->AddPointUpListener([self] {
                if (self) self->execute = true;
            });
        }
    }
    // A handler of the event may have changed the selection again; the rest follows the current one.
    engine::Transform* selected = currentProduct.get();
    if (selected) ConfigureSlider(*selected);
    const ProductItemData* record = selected ? Record(*selected) : nullptr;
    if (!record) {
        SetShown(panal_ProductsController, false);
        return;
    }
    type = record->productsType();
    SetCurrentProduct_Size(record->Size);
    if (button_CustomMade) button_CustomMade->gameObject()->SetActive(record->type != "sku");
    SetShown(panal_ProductsController, true);
    if (!Button_Showbuttons)
        if (UIRoot* root = UIRoot::Instance())
            Button_Showbuttons = root->gameObject()->Find("Button_Showbuttons");
    if (panel_Menu && !panel_Menu->activeSelf()) ShowMenus();
    oop = selected->position();
}

void ProductsController::ConfigureSlider(engine::Transform& product) {
    HighControllerSlider* slider = highControllerSlider.get();
    const ProductItemData* record = Record(product);
    if (!slider || !record) return;
    int maximum = 500;
    if (use_Adsorb) {
        const SceneDataController* scene = SceneDataController::Instance();
        const float roomCm = scene ? scene->high / scene->scale * 100 : 0;
        // The room height left above the product, never below the slider's minimum.
        maximum =
            std::max(static_cast<int>(roomCm - record->Size.z / 10 * static_cast<float>(record->Scale) / 100),
                     slider->minValue);
    }
    slider->SetMaxValue(maximum);
    const int placement = record->productsType();
    slider->gameObject()->SetActive(placement == 0 || placement == 2);
    slider->InitText(record->High);
    const engine::Ref<ProductsController> self(this);
    const engine::Ref<HighControllerSlider> widget(slider);
    slider->AddSliderListener([self, widget](int high) {
        if (!self || !widget || !widget->gameObject()->activeInHierarchy()) return;
        if (engine::Transform* selected = self->CurrentProduct()) self->LiftProduct(*selected, high);
    });
}

void ProductsController::ShowMenus() {
    ClickToCancel::ShowMenu(true);
    SetShown(Button_Showbuttons, false);
    if (UIRoot* root = UIRoot::Instance())
        if (auto* cancel = root->gameObject()->GetComponentInChildren<ClickToCancel>(true))
            cancel->menu_show = true;
}

void ProductsController::InitController(engine::Transform* product) {
    RotController* ring = RotController::Instance();
    ShowHighController* marker = ShowHighController::Instance();
    if (!ring || !marker) return;
    ring->target = product;
    const ProductItemData* record = product ? Record(*product) : nullptr;
    const int placement = record ? record->productsType() : 1;
    if (placement == 0 || placement == 2) {
        marker->InitPosition(true, ShowHighController::Placing(product));
        marker->FollowFunction(ShowHighController::Following(product));
        marker->ExecuteFollowFunction();
        const RotController::Action placing = RotController::Placing(product);
        ring->InitPosition(true, placing);
        ring->FollowFunction(placing);
    } else if (placement == 1) {
        marker->InitPosition(false, nullptr);
        ring->InitPosition(false, nullptr);
    }
}

void ProductsController::AllBrightness(float value) {
    allBrightness = value;
    SetAllBrightness(value);
}

void ProductsController::SetAllBrightness(float f) {
    for (const engine::Ref<engine::Transform>& product : products) {
        ProductItemData* record = product ? Record(*product) : nullptr;
        if (!record) continue;
        const float raw = static_cast<float>(record->curBrightness) + (f - record->curbrightnessScale) * 30;
        const int b = std::clamp(static_cast<int>(raw), 0, 100);
        for (BrightnessUnit* unit : product->gameObject()->GetComponentsInChildren<BrightnessUnit>(true))
            unit->SetBrightness(b);
        record->Brightness = b;
    }
}

void ProductsController::SetCurrentProduct_Size(engine::Vector3 size) {
    product_points.clear();
    currentProduct_Size = size;
    const ProductItemData* record = currentProduct ? Record(*currentProduct) : nullptr;
    const int placement = record ? record->productsType() : -1;
    const float x = size.x, y = size.y, z = size.z;
    if (placement == 0 || placement == 2) {
        product_points = {{x, 0, y}, {x, 0, -y}, {-x, 0, -y}, {-x, 0, y}};
        product_BackToCenterSize =
            (y / 1000 * 0.5f + 0.05f) * SceneScale() * static_cast<float>(record->Scale) / 100;
    } else if (placement == 1) {
        product_points = {{x, z, 0}, {x, -z, 0}, {-x, -z, 0}, {-x, z, 0}};
    } else {
        product_points.assign(4, engine::Vector3::zero());
    }
    for (engine::Vector3& corner : product_points)
        corner = corner / 2000;
}

void ProductsController::SetV_Up(engine::Vector3 value) {
    if (value == v_Up) return;
    v_Up = value;
    if (currentProduct) currentProduct->SetRotation(engine::Quaternion::LookRotation(value));
}

void ProductsController::LiftProduct(engine::Transform& product, int high) {
    ProductItemData* record = Record(product);
    if (!record) return;
    engine::Vector3 position = product.position();
    position.y = RoomFloor::Y() + RoomFloor::PivotAboveBottom(*record) +
                 static_cast<float>(high) * RoomFloor::SceneScale() / 100;
    product.SetPosition(position);
    record->High = high;
    if (&product != CurrentProduct()) return;
    if (ShowHighController* marker = ShowHighController::Instance()) marker->ExecuteFollowFunction();
    if (RotController* ring = RotController::Instance()) ring->ExecuteFollowFunction();
}

void ProductsController::RemoveProduct(const engine::Transform* product) {
    std::erase_if(products, [product](const engine::Ref<engine::Transform>& entry) {
        return !entry || entry.get() == product;
    });
}

bool ProductsController::IsLoading(const engine::Transform& product) {
    const engine::Transform* placeholder = product.GetChild(0);
    const auto* renderer =
        placeholder ? placeholder->gameObject()->GetComponent<engine::MeshRenderer>() : nullptr;
    return renderer && renderer->enabled();
}

std::optional<engine::Ray> ProductsController::PointerRay(engine::Vector2 screenPoint) {
    const engine::Camera* camera = engine::Camera::main();
    const SceneDataController* scene = SceneDataController::Instance();
    if (!camera || !scene) return std::nullopt;
    const engine::Vector2 pixel = scene->ScreenVectorChange(screenPoint);
    if (pixel == SceneDataController::kOffPicture) return std::nullopt;
    return camera->ScreenPointToRay({pixel.x, pixel.y, 0});
}

void ProductsController::LatchPointer() {
    if (latchedFrame == engine::Time::frameCount()) return;
    latchedFrame = engine::Time::frameCount();
    if (engine::Pointer::down()) ismove = false;
    if (engine::Pointer::up()) {
        const ZheDang* ui = ZheDang::Instance();
        pendingRelease = Release{engine::Pointer::position(), ui && ui->CheckGuiRaycastObjects(),
                                 ismove || isotherplaying};
    }
}

void ProductsController::Update() {
    LatchPointer();
}

void ProductsController::FixedUpdate() {
    LatchPointer();
    if (!pendingRelease) return;
    const Release release = *pendingRelease;
    pendingRelease.reset();
    if (release.overUI || !execute || release.blocked) return;
    ismove = true;
    const std::optional<engine::Ray> ray = PointerRay(release.position);
    if (!ray) return;
    const std::vector<engine::RaycastHit> hits = engine::Physics::RaycastAll(*ray, kTapDistance, objectLayer);
    if (hits.empty()) return;
    engine::RaycastHit gizmo;
    if (engine::Physics::Raycast(*ray, gizmo, kTapDistance, jiaohuLayer)) return;
    const int count = static_cast<int>(hits.size());
    if (count == chooseLenth) {
        chooseCount = (chooseCount + 1) % count;
    } else {
        chooseCount = 0;
        chooseLenth = count;
    }
    engine::Transform* candidate = hits[static_cast<std::size_t>(chooseCount)].transform;
    engine::Transform* old = currentProduct.get();
    if (old && candidate == old) return;
    SetCurrentProduct(nullptr);
    SetCurrentProduct(candidate);
    if (!IsLoading(*candidate)) RecordSelect(old, candidate);
}

} // namespace app
