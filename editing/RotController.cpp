#include "editing/RotController.h"

#include "editing/EditRecords.h"
#include "editing/ProductsController.h"
#include "editing/RoomFloor.h"
#include "editing/ZheDang.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "engine/platform/Pointer.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace app {
namespace {

// Below this many degrees between the view and the ring's plane the ring counts as seen edge-on.
constexpr float kEdgeOnDegrees = 10;
// The collider's height seen edge-on, in the ring's own units: tall enough to be hit (else flat).
constexpr float kEdgeOnColliderHeight = 200;
// Degrees of turn per unit of the horizontal pointer-delta axis, and that axis's units per pixel.
constexpr float kDegreesPerUnit = -5;
constexpr float kUnitsPerPixel = 0.1f;

// The pointer's horizontal movement of the frame in axis units: the first touch's, else the mouse's.
float HorizontalPointerDelta() {
    const float pixels = engine::Input::touchCount() > 0 ? engine::Input::GetTouch(0).deltaPosition.x
                                                         : engine::Input::GetAxis("Mouse X");
    return pixels * kUnitsPerPixel;
}

engine::SceneObject* Arrows(const engine::SceneObject& ring) {
    return ring.Find("jiantou");
}

} // namespace

RotController* RotController::Instance() {
    if (RotController* made = Made("Prefabs/Tube001")) made->originscale = made->transform()->localScale;
    return instance.get();
}

RotController::Action RotController::Placing(engine::Transform* product) {
    return [selected = engine::Ref<engine::Transform>(product)](engine::SceneObject& ring) {
        if (!selected) return;
        const auto* self = ring.GetComponent<RotController>();
        if (const engine::Camera* camera = engine::Camera::main(); camera && self) {
            // Linear in distance and field of view: the ring keeps its size on the screen.
            const float distance =
                engine::Vector3::Distance(camera->transform()->position(), selected->position());
            ring.transform()->localScale =
                self->originscale * (0.3f * distance * 1.2f * camera->fieldOfView / 60);
        }
        ring.transform()->SetPosition(RoomFloor::BottomOf(*selected));
    };
}

void RotController::InitPosition(bool visiable, const Action& action) {
    RotAndHighController::InitPosition(visiable, action);
    ChooseJiantou();
}

void RotController::ExecuteFollowFunction() {
    RotAndHighController::ExecuteFollowFunction();
    ChooseJiantou();
}

void RotController::ChooseJiantou() {
    const engine::Camera* camera = engine::Camera::main();
    engine::SceneObject* arrows = Arrows(*gameObject());
    engine::SceneObject* lying = arrows ? arrows->Find("Line2029253916") : nullptr;
    engine::SceneObject* upright = arrows ? arrows->Find("Line2029253916shu") : nullptr;
    auto* box = GetComponent<engine::BoxCollider>();
    if (!target || !camera || !lying || !upright || !box) return;
    const engine::Vector3 d = camera->transform()->position() - transform()->position();
    // The angle between d and its projection onto the ring's plane; straight above is 90 degrees.
    const float distance = d.magnitude();
    const float angle =
        distance > 0
            ? std::asin(std::min(std::abs(engine::Vector3::Dot(d, transform()->up())) / distance, 1.0f)) *
                  engine::Mathf::Rad2Deg
            : 0.0f;
    const bool edgeOn = angle < kEdgeOnDegrees;
    upright->SetActive(edgeOn);
    lying->SetActive(!edgeOn);
    box->size = {box->size.x, edgeOn ? kEdgeOnColliderHeight : 0.0f, box->size.z};
    jiantou = edgeOn ? upright : lying;
    transform()->SetRotation(engine::Quaternion::LookRotation({d.x, 0, d.z}));
}

void RotController::Update() {
    const ZheDang* ui = ZheDang::Instance();
    if (!target || (ui && ui->CheckGuiRaycastObjects())) {
        // A drag cut short here ends as a release would: its turn recorded, the touches given back.
        if (pointerDown) Release();
        return;
    }
    if (engine::Pointer::down()) {
        PointerDown();
        oldrot = target->rotation();
    } else if (engine::Pointer::up()) {
        Release();
    } else if (pointerDown && engine::Pointer::held()) {
        Pointer(kDegreesPerUnit * HorizontalPointerDelta());
    }
}

// Hidden by a selection change before it saw the release (a quick tap on the ring deselects), the
// ring still gives the touches back.
void RotController::OnDisable() {
    if (pointerDown) PonterUp();
}

void RotController::PointerDown() {
    const std::optional<engine::Ray> ray = ProductsController::PointerRay(engine::Pointer::position());
    engine::RaycastHit hit;
    if (!ray || !engine::Physics::Raycast(*ray, hit, RoomFloor::SceneScale() * 100, layer) ||
        hit.collider->gameObject() != gameObject())
        return;
    if (ProductsController* controller = ProductsController::Instance()) controller->execute = false;
    Tint(kPressedTint);
    pointerDown = true;
}

void RotController::Pointer(float speed) {
    if (!target) return;
    const engine::Quaternion turn = engine::Quaternion::AngleAxis(speed, engine::Vector3::up());
    target->localRotation = target->localRotation * turn;
    if (engine::SceneObject* arrows = Arrows(*gameObject()))
        arrows->transform()->localRotation = arrows->transform()->localRotation * turn;
}

void RotController::Release() {
    if (pointerDown && target && !ProductsController::IsLoading(*target))
        RecordRotate(target.get(), oldrot, target->rotation());
    PonterUp();
}

void RotController::PonterUp() {
    pointerDown = false;
    if (ProductsController* controller = ProductsController::Instance()) controller->execute = true;
    Tint(kIdleTint);
    if (engine::SceneObject* arrows = Arrows(*gameObject()))
        arrows->transform()->localRotation = engine::Quaternion::identity();
}

void RotController::Tint(engine::Color color) {
    auto* renderer = jiantou ? jiantou->GetComponent<engine::MeshRenderer>() : nullptr;
    if (engine::Material* material = renderer ? renderer->material() : nullptr)
        material->SetColor("_Color", color);
}

} // namespace app
