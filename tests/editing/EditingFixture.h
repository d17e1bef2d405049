#pragma once

#include "editing/ClickToCancel.h"
#include "editing/EditingTemplates.h"
#include "editing/ProductHighlightingController.h"
#include "editing/ProductsController.h"
#include "editing/ProductsInfo.h"
#include "editing/RevocationCantroller.h"
#include "editing/RotController.h"
#include "editing/ZheDang.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "session/SceneDataController.h"
#include "shell/ShellTemplates.h"
#include "shell/UIRoot.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace app::editing_test {

// An editor scene without pictures: the main camera at (0, 0, -10) looking along +z and drawing to
// the screen (so screen points are not mapped), a UI root carrying ZheDang with the event system
// and ClickToCancel, the history, and the controller with products on the Default layer and
// gizmos on layer 5 ("Gizmo"). The camera looks along the plane the products stand in, where the
// rotation ring is seen edge-on and owns every touch near a selected floor product, so the ring
// stays out of the touches' way unless a test puts it back (SetRingInTheWay). Frames are whole
// fixed steps unless a test says otherwise.
class EditingTest : public testing::Test {
  protected:
    static constexpr int kGizmoLayer = 5;
    static constexpr int kAsideLayer = 6;               // in no mask of the controller
    static constexpr engine::Vector2 kCentre{540, 960}; // the screen's centre: straight along +z

    EditingTest() {
        RegisterShellTemplates();
        RegisterEditingTemplates();
        engine::SceneObject* cameraObject = engine::SceneObject::Create("Main Camera");
        cameraObject->tag = "MainCamera";
        cameraObject->transform()->SetPosition({0, 0, -10});
        camera = cameraObject->AddComponent<engine::Camera>();

        engine::SceneObject* rootObject = engine::SceneObject::Create("UIRoot");
        rootObject->AddComponent<engine::Canvas>();
        engine::RectTransform::Of(*rootObject);
        uiRoot = rootObject->AddComponent<UIRoot>();
        rootObject->AddComponent<ZheDang>();
        engine::SceneObject* events = Child(rootObject, "EventSystem");
        events->AddComponent<engine::EventSystem>();
        clickToCancel = events->AddComponent<ClickToCancel>();
        showbuttons = Child(rootObject, "Button_Showbuttons");

        history = engine::SceneObject::Create("RevocationCantroller")->AddComponent<RevocationCantroller>();
        controller = engine::SceneObject::Create("ProductsController")->AddComponent<ProductsController>();
        controller->objectLayer = engine::LayerMask(1);
        controller->jiaohuLayer = engine::LayerMask(1 << kGizmoLayer);
        controller->panal_ProductsController = engine::SceneObject::Create("panal_ProductsController");
        controller->panal_ProductsController->SetActive(false);
        controller->panel_Menu = engine::SceneObject::Create("panel_Menu");
        scene = SceneDataController::Instance();
        scene->high = 3;
        SetRingInTheWay(false);
    }
    ~EditingTest() override { engine::Input::Reset(); }

    static engine::SceneObject* Child(engine::SceneObject* parent, std::string name) {
        engine::SceneObject* child = engine::SceneObject::Create(std::move(name));
        child->transform()->SetParent(parent->transform(), false);
        return child;
    }

    // A placed product as the model assembly makes it: a unit box (trigger or not) at the position,
    // kinematic, with its record and outline, and the placeholder box as its first child, whose
    // enabled renderer means loading.
    engine::Transform* Place(engine::Vector3 position, int productsType = 0, bool loading = false) {
        auto record = std::make_shared<ProductItemData>();
        record->uid = ProductItemData::NextUid();
        record->id = "id" + std::to_string(record->uid);
        record->type = "spu";
        record->_productsType = productsType;
        record->Size = {1000, 600, 800};
        engine::SceneObject* object = engine::SceneObject::Create(std::to_string(record->uid));
        object->transform()->SetPosition(position);
        object->AddComponent<engine::BoxCollider>();
        object->AddComponent<engine::Rigidbody>()->isKinematic = true;
        object->AddComponent<ProductsInfo>()->productItemData = record;
        object->AddComponent<ProductHighlightingController>();
        Child(object, "placeholder")->AddComponent<engine::MeshRenderer>()->SetEnabled(loading);
        controller->products.emplace_back(object->transform());
        return object->transform();
    }

    // Whether the ring is pressed and blocks taps where it stands, as in the editor.
    static void SetRingInTheWay(bool inTheWay) {
        RotController* ring = RotController::Instance();
        ASSERT_NE(ring, nullptr);
        ring->layer = inTheWay ? engine::LayerMask(1 << kGizmoLayer) : engine::LayerMask(0);
        ring->gameObject()->layer = inTheWay ? kGizmoLayer : kAsideLayer;
    }

    static ProductItemData& RecordOf(engine::Transform* product) {
        return *product->GetComponent<ProductsInfo>()->productItemData;
    }

    // An image under the UI root at the screen point (the root canvas is 2048 units wide).
    engine::SceneObject* UiElementAt(engine::Vector2 screenPoint) {
        engine::SceneObject* element = Child(uiRoot->gameObject(), "Button");
        engine::RectTransform& rect = engine::RectTransform::Of(*element);
        const float k = 2048.0f / static_cast<float>(test::Harness::kScreenWidth);
        rect.SetSizeDelta({100, 100});
        rect.SetAnchoredPosition({(screenPoint.x - kCentre.x) * k, (screenPoint.y - kCentre.y) * k});
        element->AddComponent<engine::Image>();
        return element;
    }

    void Step(double seconds = 0.02) {
        harness.clock().Advance(seconds);
        harness.runtime().Frame(seconds);
    }

    // Press, hold for the given frames, release; the release frame lasts releaseSeconds.
    void Tap(engine::Vector2 at, int heldFrames = 1, double releaseSeconds = 0.02) {
        engine::Input::BeginTouch(0, at);
        Step();
        for (int i = 1; i < heldFrames; ++i)
            Step();
        engine::Input::EndTouch(0);
        Step(releaseSeconds);
    }

    std::size_t Records() const { return history->revocationBehaviours.size(); }
    template <class T> T* LastRecord() const {
        return history->revocationBehaviours.empty()
                   ? nullptr
                   : dynamic_cast<T*>(history->revocationBehaviours.back().get());
    }

    test::Harness harness;
    engine::Camera* camera = nullptr;
    UIRoot* uiRoot = nullptr;
    ClickToCancel* clickToCancel = nullptr;
    engine::SceneObject* showbuttons = nullptr;
    RevocationCantroller* history = nullptr;
    ProductsController* controller = nullptr;
    SceneDataController* scene = nullptr;
};

} // namespace app::editing_test
