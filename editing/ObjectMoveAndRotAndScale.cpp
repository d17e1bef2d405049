/*
 * Reads raw touches each frame and edits the selected product with them. One finger selects by ray
 * and drags, and two fingers scale or turn, whichever passes its threshold first, until fewer than
 * two remain. The selection is shared with the ProductsController on the same object: picks here
 * are passed to it, and its event brings changes made elsewhere back into m_ControllerObject.
 */
#include "editing/ObjectMoveAndRotAndScale.h"

#include "editing/ProductHighlightingController.h"
#include "editing/ProductScale.h"
#include "editing/ProductsController.h"
#include "editing/ProductsInfo.h"
#include "editing/ZheDang.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Color.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"

#include <algorithm>
#include <cmath>

namespace app {
namespace {

constexpr float kRayLength = 50;
constexpr float kQuickTap = 0.5f;
constexpr float kScaleDecision = 100; // pixels of change in finger distance
constexpr float kTurnDecision = 5;    // degrees
constexpr float kScalePerPixel = 0.01f;
constexpr float kMinScale = 1;
constexpr float kMaxScale = 5;
constexpr float kTurnGain = 2.5f;
constexpr float kFlashFrequency = 2;

// Without a ZheDang instance no touch counts as over the UI.
bool OverUI() {
    const ZheDang* ui = ZheDang::Instance();
    return ui && ui->CheckGuiRaycastObjects();
}

} // namespace

ProductsController* ObjectMoveAndRotAndScale::Controller() const {
    return GetComponent<ProductsController>();
}

void ObjectMoveAndRotAndScale::Start() {
    ProductsController* controller = Controller();
    if (!controller) return;
    const engine::Ref<ObjectMoveAndRotAndScale> self(this);
    // The id is kept so that OnDestroy can take the handler off again; the Ref covers a call after
    // this component is gone.
    selectionHandler_ = controller->callback_currentProduct.Add([self](engine::Transform* product) {
        if (!self) return;
        // A selection changed elsewhere must not leave the old product flashing.
        if (self->m_ControllerObject.get() != product) self->Flash(false);
        self->m_ControllerObject = product;
    });
}

void ObjectMoveAndRotAndScale::OnDestroy() {
    if (ProductsController* controller = Controller(); controller && selectionHandler_)
        controller->callback_currentProduct.Remove(selectionHandler_);
}

void ObjectMoveAndRotAndScale::Flash(bool on) const {
    if (!m_ControllerObject) return;
    engine::Highlighter& outline =
        ProductHighlightingController::OutlineOf(*m_ControllerObject->gameObject());
    if (on)
        outline.FlashingOn(engine::Color(0, 0, 1, 1), engine::Color(0, 1, 1, 1), kFlashFrequency);
    else
        outline.FlashingOff();
}

void ObjectMoveAndRotAndScale::SelectUnderTouch(engine::Vector2 screenPoint) {
    // The editor shows the room through a zoomable picture: the touch is mapped onto it first.
    const std::optional<engine::Ray> ray = ProductsController::PointerRay(screenPoint);
    // A miss leaves the selection alone, so a finger on empty space can still drag the selected
    // product.
    engine::RaycastHit hit;
    if (!ray || !engine::Physics::Raycast(*ray, hit, kRayLength, objectLayer)) {
        haveResult = false;
        return;
    }
    // Flash works on m_ControllerObject, so the old product must be switched off before the new
    // one is stored.
    Flash(false);
    m_ControllerObject = hit.transform;
    if (ProductsController* controller = Controller()) controller->SetCurrentProduct(hit.transform);
    Flash(true);
    haveResult = true;
}

void ObjectMoveAndRotAndScale::Update() {
    const int touches = engine::Input::touchCount();
    const float dt = engine::Time::deltaTime();
    if (touches > 0) m_OneClickTime += dt;
    // Touches over the UI belong to the UI.
    const bool overUI = touches > 0 && OverUI();
    if (touches == 1 && !overUI) {
        const engine::Touch touch = engine::Input::GetTouch(0);
        if (touch.phase == engine::TouchPhase::Began || touch.phase == engine::TouchPhase::Moved)
            SelectUnderTouch(touch.position);
    }
    if (touches == 0) {
        // A touch of 0.3 s whose last ray missed drops the selection, while one that hit a product
        // keeps it. The test for more than 0 leaves out idle frames, since the time is reset
        // below.
        if (m_ControllerObject && m_OneClickTime > 0 && m_OneClickTime < kQuickTap && !haveResult) {
            Flash(false);
            m_ControllerObject = {};
            if (ProductsController* controller = Controller()) controller->SetCurrentProduct(nullptr);
        }
        m_OneClickTime = 0;
    }
    // The two-finger state ends with the touch even when nothing is selected any more, so that the
    // next two-finger touch decides afresh.
    if (touches < 2) {
        b = bb = false;
        i = 0;
    }
    if (!m_ControllerObject || overUI) return;
    if (touches == 1) {
        const engine::Vector2 d = engine::Input::GetTouch(0).deltaPosition;
        const engine::Vector3 r = transform()->right();
        const engine::Vector3 f = transform()->forward();
        // The y parts of the axes are dropped, so the product keeps its height while it follows
        // the finger.
        m_ControllerObject->SetPosition(
            m_ControllerObject->position() +
            (engine::Vector3(r.x, 0, r.z) * d.x + engine::Vector3(f.x, 0, f.z) * d.y) * dt);
    }
    TwoFingerStep();
}

// Needs a selected product, which Update has checked before the call.
void ObjectMoveAndRotAndScale::TwoFingerStep() {
    if (engine::Input::touchCount() < 2) return;
    currentFingers = engine::Input::GetTouch(1).position - engine::Input::GetTouch(0).position;
    // The first frame with two fingers only sets the reference, so its differences are zero.
    if (!b) {
        referenceFingers = currentFingers;
        b = true;
    }
    if (!bb) {
        // Fingers 300 pixels apart decide for scaling once they are more than 400 or less than 200
        // apart. Scaling is tested first and wins when both thresholds pass in one frame. The
        // reference is then renewed, so that the edit starts from zero without a jump.
        if (std::abs(currentFingers.magnitude() - referenceFingers.magnitude()) > kScaleDecision) {
            i = 1;
            referenceFingers = currentFingers;
            const auto* info = m_ControllerObject->GetComponent<ProductsInfo>();
            scl = info && info->productItemData ? static_cast<float>(info->productItemData->Scale) / 100.0f
                                                : 1.0f;
            bb = true;
        } else if (engine::Vector2::Angle(referenceFingers, currentFingers) > kTurnDecision) {
            i = 2;
            referenceFingers = currentFingers;
            bb = true;
        }
    }
    if (i == 1) {
        // The reference stays at the decision, so this is the whole widening since then, applied
        // to the scl of that moment.
        ScaleBy(currentFingers.magnitude() - referenceFingers.magnitude());
    } else if (i == 2) {
        float a = engine::Vector2::Angle(referenceFingers, currentFingers);
        const engine::Vector3 cross = engine::Vector3::Cross({referenceFingers.x, referenceFingers.y, 0},
                                                             {currentFingers.x, currentFingers.y, 0});
        // Angle has no sign, so the cross product supplies the sense: 4 degrees counterclockwise
        // on screen turn the product by -10 degrees about up.
        if (cross.z > 0) a = -a;
        m_ControllerObject->Rotate(engine::Vector3(0, kTurnGain * a, 0), engine::Space::Self);
        // Turning goes frame by frame, so the reference moves along.
        referenceFingers = currentFingers;
    }
}

void ObjectMoveAndRotAndScale::ScaleBy(float widening) {
    // Through the record's Scale, so that the save keeps it and the other percentages and the scene
    // scale still apply.
    auto* info = m_ControllerObject->GetComponent<ProductsInfo>();
    if (!info || !info->productItemData) return;
    // With scl 1.5, widening by 50 pixels gives 2.0 and is stored as 200; the result stays within
    // 100 to 500 percent.
    const float s = std::clamp(scl + widening * kScalePerPixel, kMinScale, kMaxScale);
    info->productItemData->Scale = static_cast<int>(std::lround(s * 100));
    // Reads the record, so Scale must be written first.
    ApplyProductScale(*m_ControllerObject, *info->productItemData);
}

} // namespace app
