/*
 * The tests build small scenes by hand, feed keys, mouse, touches or held GUI buttons into global
 * engine state where a case needs them, and step the harness so that the behaviours react. What
 * they check is the outcome: public fields, transforms, component state, texts or captured log
 * lines. Input and the GUI hold are static and outlive a test, so the fixture clears both when it
 * ends. Fields are assigned before the frame or the activation that makes a behaviour use them,
 * and that order matters when a test is changed.
 */
#include "devtests/Test.h"

#include "devtests/AllProductController.h"
#include "devtests/CameraRotateContrller.h"
#include "devtests/EulerDemo.h"
#include "devtests/NewBehaviourScript.h"
#include "devtests/OnpointerdownTest.h"
#include "devtests/ProductPanelTest.h"
#include "devtests/TriggerTest.h"
#include "devtests/TwirlScripts.h"
#include "devtests/slidertest.h"
#include "devtests/stop.h"
#include "editing/EditingTemplates.h"
#include "editing/ProductsInfo.h"
#include "editing/RotController.h"
#include "editing/ShowHighController.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/GUI.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "scenes/RoomSetupTemplates.h"
#include "scenes/SelectTool.h"
#include "tests/support/Harness.h"
#include "tests/support/LogCapture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace app {
namespace {

using engine::Input;
using engine::KeyCode;
using engine::Vector3;

class TestBehavioursTest : public testing::Test {
  protected:
    // The body runs before the harness member is destroyed. A key, touch or held button left
    // behind here would act on the first frames of the next test.
    ~TestBehavioursTest() override {
        Input::Reset();
        engine::GUI::ReleaseHold();
    }

    // One frame with the key down and one with it up make a single press. Without the second
    // frame, two calls in a row with the same key could look like one long hold.
    void Key(KeyCode key) {
        Input::SetKey(key, true);
        harness.Frame();
        Input::SetKey(key, false);
        harness.Frame();
    }

    // The child is parented before it is returned, so components that the caller adds already sit
    // in the hierarchy.
    static engine::SceneObject* Child(engine::SceneObject* parent, const char* name) {
        engine::SceneObject* child = engine::SceneObject::Create(name);
        child->transform()->SetParent(parent->transform(), false);
        return child;
    }

    test::Harness harness;
};

// The index has to wrap at both ends, and a show without pictures has to survive the same keys,
// although its count of zero leaves nothing to wrap to.
TEST_F(TestBehavioursTest, TheSlideshowWrapsBothWaysAndDoesNothingWithoutPictures) {
    engine::SceneObject* object = engine::SceneObject::Create("slides");
    auto* image = object->AddComponent<engine::Image>();
    auto* show = object->AddComponent<app::Test>();
    std::vector<std::shared_ptr<const engine::Sprite>> pictures;
    for (int k = 0; k < 3; ++k)
        pictures.push_back(std::make_shared<engine::Sprite>());
    // The pictures have to be in place before this frame, after which picture 0 is shown without a
    // key press.
    show->sprites = pictures;
    harness.Frame();
    EXPECT_EQ(image->sprite, pictures[0]);

    Key(KeyCode::LeftArrow); // from 0 to the last
    EXPECT_EQ(show->index, 2);
    EXPECT_EQ(image->sprite, pictures[2]);
    // Starting at index 2, five steps to the right give 0, 1, 2, 0, 1, so the upper end is crossed
    // twice.
    const int rights[] = {0, 1, 2, 0, 1};
    for (int expected : rights) {
        Key(KeyCode::RightArrow);
        EXPECT_EQ(image->sprite, pictures[static_cast<std::size_t>(expected)]);
    }

    // This show gets no sprites. Both keys are tried because each direction has its own wrap, and
    // the image must still have no sprite afterwards.
    engine::SceneObject* empty = engine::SceneObject::Create("empty");
    auto* blank = empty->AddComponent<engine::Image>();
    empty->AddComponent<app::Test>();
    harness.Frame();
    Key(KeyCode::LeftArrow);
    Key(KeyCode::RightArrow);
    EXPECT_EQ(blank->sprite, nullptr);
}

TEST_F(TestBehavioursTest, AnOrbitCameraKeepsItsDistanceAndPitchLimitsAndWaitsForATarget) {
    engine::SceneObject* cameraObject = engine::SceneObject::Create("orbit");
    auto* orbit = cameraObject->AddComponent<CameraRotateContrller>();
    // With damping off, a single frame brings the camera to its final place, so the positions
    // below can be compared at once.
    orbit->isNeedDamping = false;
    harness.Frame();
    // Without a target nothing moves, whatever the mouse does.
    Input::SetMouseButton(1, true);
    Input::MoveMouse({500, 500});
    harness.Frame();
    Input::MoveMouse({700, 900});
    Input::Scroll(-5);
    harness.Frame();
    EXPECT_EQ(cameraObject->transform()->position(), Vector3());
    // The wheel is ignored without a target as well, so the later zoom steps start from a distance
    // of 5.
    EXPECT_EQ(orbit->Distance, 5);

    engine::SceneObject* target = engine::SceneObject::Create("target");
    target->transform()->SetPosition({1, 2, 3});
    orbit->Target = target;
    // The button is released before the first frame with a target, so the angles stay at zero. The
    // camera then sits 5 behind the target along z: 3 - 5 = -2.
    Input::SetMouseButton(1, false);
    harness.Frame(); // unrotated: straight behind the target
    EXPECT_NEAR(Vector3::Distance(cameraObject->transform()->position(), {1, 2, -2}), 0, 1e-4);

    const struct {
        float wheel;
        float distance;
    } zooms[] = {{-10, 10}, {1, 8}, {10, 1.5f}};
    // The rows build on each other. One wheel unit brings 10 down to 8; at that rate -10 from 5
    // would give 25 and 10 from 8 would give -12, so the first and last rows show the limits 10
    // and 1.5.
    for (const auto& z : zooms) {
        Input::Scroll(z.wheel);
        harness.Frame();
        EXPECT_FLOAT_EQ(orbit->Distance, z.distance);
        EXPECT_NEAR(Vector3::Distance(cameraObject->transform()->position(), {1, 2, 3}), z.distance, 1e-4);
    }

    // Far upward drags: the pitch stays within -180..180.
    Input::SetMouseButton(1, true);
    // The mouse was last at y 900, so the moves are -800, +4900, -10000 and +10000, and the limits
    // are tested in both directions.
    for (float y : {100.0f, 5000.0f, -5000.0f, 5000.0f}) {
        Input::MoveMouse({700, y});
        harness.Frame();
        EXPECT_GE(orbit->mY, -180);
        EXPECT_LE(orbit->mY, 180);
    }
    // A full turn is taken out before the limits apply: -400 + 360 = -40 and 500 - 360 = 140. The
    // last value, 200, is less than a full turn, so it is simply cut to 180.
    EXPECT_FLOAT_EQ(CameraRotateContrller::ClampAngle(-400, -180, 180), -40);
    EXPECT_FLOAT_EQ(CameraRotateContrller::ClampAngle(500, -180, 180), 140);
    EXPECT_FLOAT_EQ(CameraRotateContrller::ClampAngle(200, -180, 180), 180);
}

TEST_F(TestBehavioursTest, ATapCountsOnceAsBegunAndOnceAsEnded) {
    engine::SceneObject* object = engine::SceneObject::Create("counter");
    auto* counter = object->AddComponent<OnpointerdownTest>();
    counter->t1 = Child(object, "t1")->AddComponent<engine::Text>();
    counter->t2 = Child(object, "t2")->AddComponent<engine::Text>();
    for (int tap = 1; tap <= 2; ++tap) {
        Input::BeginTouch(0, {100, 100});
        harness.Frame();
        // The frames with a moved, a resting and a lifted finger would push the numbers too high
        // if the behaviour counted frames instead of the start and end of a touch. The second tap
        // shows that the counts go on from 1 to 2.
        Input::MoveTouch(0, {110, 100});
        harness.Frame();
        harness.Frame();
        Input::EndTouch(0);
        harness.Frame();
        harness.Frame();
        EXPECT_EQ(counter->t1->text, std::to_string(tap));
        EXPECT_EQ(counter->t2->text, std::to_string(tap));
    }
}

TEST_F(TestBehavioursTest, TheTriggerTestStaysAtTheLastSurfacePointWhereNoneIsSeen) {
    engine::SceneObject* cameraObject = engine::SceneObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<engine::Camera>();
    cameraObject->transform()->SetPosition({0, 0, -10});
    engine::SceneObject* wall = engine::SceneObject::Create("wall");
    wall->transform()->SetPosition({0, 0, 5});
    // The wall is one unit deep around z 5, so the face turned to the camera at z -10 lies at 4.5,
    // which is the depth expected below.
    wall->transform()->localScale = {4, 4, 1};
    wall->AddComponent<engine::BoxCollider>();
    engine::SceneObject* object = engine::SceneObject::Create("follower");
    auto* follower = object->AddComponent<TriggerTest>();
    // Mask 1 has only bit 0 set, and the wall is found through it because its layer was left at
    // the default.
    follower->layer = engine::LayerMask(1);
    harness.Frame();
    EXPECT_NEAR(follower->vvvv.z, 4.5f, 1e-4);
    object->transform()->SetPosition({20, 0, 0}); // off the wall: back to the last point
    harness.Frame();
    EXPECT_NEAR(Vector3::Distance(object->transform()->position(), {0, 0, 4.5f}), 0, 1e-4);

    // This frame, with the button still up, makes x 100 the starting point. The next move is then
    // a drag of exactly 30 across, which turns the object 30 degrees about y.
    Input::MoveMouse({100, 100});
    harness.Frame();
    Input::SetMouseButton(0, true);
    Input::MoveMouse({130, 100});
    harness.Frame();
    EXPECT_NEAR(object->transform()->eulerAngles().y, 30, 1e-3);
}

TEST_F(TestBehavioursTest, HeldGuiButtonsTurnTheObjectADegreeAPass) {
    engine::SceneObject* object = engine::SceneObject::Create("euler");
    object->AddComponent<EulerDemo>();
    harness.Frame();
    // The angles add up over the rows: three held frames give 3 degrees about y, and the second
    // row still expects those beside its own 3 about z.
    const struct {
        const char* button;
        Vector3 angles;
    } cases[] = {{"沿Y轴旋转", {0, 3, 0}}, {"沿Z轴旋转", {0, 3, 3}}};
    for (const auto& c : cases) {
        ASSERT_TRUE(engine::GUI::Hold(c.button));
        for (int k = 0; k < 3; ++k)
            harness.Frame();
        engine::GUI::ReleaseHold();
        // This frame runs without the hold and must not add a fourth degree.
        harness.Frame();
        const Vector3 angles = object->transform()->eulerAngles();
        EXPECT_NEAR(angles.y, c.angles.y, 1e-3);
        EXPECT_NEAR(angles.z, c.angles.z, 1e-3);
    }
    // currentEuler.x is expected to read 1 after two held frames, one less than the number of
    // passes, so it should not be taken for the count of turns made so far.
    ASSERT_TRUE(engine::GUI::Hold("沿X轴旋转"));
    harness.Frame();
    harness.Frame();
    engine::GUI::ReleaseHold();
    EXPECT_NEAR(object->GetComponent<EulerDemo>()->currentEuler.x, 1, 0.01);
}

TEST_F(TestBehavioursTest, AListGrowsByTenTilesAndAsksNoMore) {
    engine::SceneObject* tile = engine::SceneObject::Create("tile");
    engine::SceneObject* list = engine::SceneObject::Create("list");
    engine::RectTransform::Of(*list);
    auto* scroll = list->AddComponent<engine::ScrollRect>();
    engine::SceneObject* content = Child(list, "content");
    // The scroll view, its content and both controller references are all wired before the first
    // frame, because the callback checked below has to exist once that frame has run.
    scroll->content = &engine::RectTransform::Of(*content);
    auto* view = list->AddComponent<MScrollView>();
    auto* controller = engine::SceneObject::Create("all")->AddComponent<AllProductController>();
    controller->ProductItem = tile;
    controller->ScrollRect_Product = view;
    harness.Frame();
    ASSERT_TRUE(view->OnScrollEnd);
    // Returning false is how the callback says that there is no further page to ask for. After
    // this one call the content holds ten tiles.
    EXPECT_FALSE(view->OnScrollEnd(*scroll));
    EXPECT_EQ(content->transform()->childCount(), 10);
}

TEST_F(TestBehavioursTest, KeyLOpensAFiveEntryPickerUnderThePadAndLogsEitherAnswer) {
    // The picker is built from the registered room templates, so this has to come before L is
    // pressed.
    RegisterRoomSetupTemplates();
    engine::SceneObject* canvas = engine::SceneObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::RectTransform::Of(*canvas);
    engine::SceneObject* pad = Child(canvas, "pad");
    engine::RectTransform::Of(*pad);
    pad->AddComponent<NewBehaviourScript>();
    // A pointer to member lets one loop press either button. Confirming logs the chosen index,
    // which is still 0 because nothing was scrolled, while going back logs its word alone.
    const struct {
        engine::Ref<engine::Button> SelectTool::*button;
        const char* line;
    } answers[] = {{&SelectTool::confirmbtn, "确定:0"}, {&SelectTool::goback, "取消"}};
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.line);
        // A new capture for each round, because the check at the end compares the whole list and a
        // line from the round before would fail it.
        test::LogCapture log;
        Key(KeyCode::L);
        // Passing true includes inactive objects, so a picker that was merely hidden would fail
        // this count in the second round as well as the check for none after the answer.
        std::vector<SelectTool*> pickers = pad->GetComponentsInChildren<SelectTool>(true);
        ASSERT_EQ(pickers.size(), 1u);
        ASSERT_TRUE(pickers[0]->scorllViewAuto);
        EXPECT_EQ(pickers[0]->transform()->parent(), pad->transform());
        EXPECT_EQ(pickers[0]->scorllViewAuto->transform()->childCount(), 6); // the template and a to e
        EXPECT_EQ(pickers[0]->scorllViewAuto->mTempTargetIndex, 0);
        ASSERT_TRUE(pickers[0]->*answer.button);
        (pickers[0]->*answer.button)->onClick.Raise();
        // The frame lets the closing of the picker take effect before the children are searched
        // again.
        harness.Frame();
        EXPECT_TRUE(pad->GetComponentsInChildren<SelectTool>(true).empty());
        EXPECT_EQ(log.lines, std::vector<std::string>{answer.line});
    }
}

TEST_F(TestBehavioursTest, TheScratchPadLogsSubmitsPressesAndProductsEnteringItsTrigger) {
    engine::SceneObject* canvas = engine::SceneObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::RectTransform::Of(*canvas);
    engine::SceneObject* events = engine::SceneObject::Create("EventSystem");
    events->AddComponent<engine::EventSystem>();
    engine::SceneObject* pad = Child(canvas, "pad");
    engine::RectTransform::Of(*pad).SetSizeDelta({400, 400});
    pad->AddComponent<engine::Image>();
    pad->AddComponent<engine::Button>();
    pad->AddComponent<NewBehaviourScript>();
    // The volume stands at the origin, where the sofa and the ball are also created, so they
    // overlap it without having to be moved. Being kinematic, its body is not pushed away by the
    // contact.
    engine::SceneObject* volume = engine::SceneObject::Create("volume");
    volume->AddComponent<engine::BoxCollider>()->isTrigger = true;
    volume->AddComponent<engine::Rigidbody>()->isKinematic = true;
    auto* script = volume->AddComponent<NewBehaviourScript>();
    test::LogCapture log;

    ASSERT_TRUE(events->GetComponent<engine::EventSystem>()->Click(pad));
    harness.Frame();
    Key(KeyCode::Return);
    engine::SceneObject* product = engine::SceneObject::Create("sofa");
    product->AddComponent<engine::BoxCollider>();
    product->AddComponent<ProductsInfo>();
    engine::SceneObject* other = engine::SceneObject::Create("ball");
    other->AddComponent<engine::BoxCollider>();
    // A tenth of a second leaves time for physics steps, in which the overlaps are noticed.
    harness.Advance(0.1);
    // Counts lines that equal the text as a whole, so a longer line that merely contains it does
    // not add to the number.
    auto count = [&](const std::string& text) {
        return std::count(log.lines.begin(), log.lines.end(), text);
    };
    // The pad and the volume both carry the script, yet the click and the Return key must each be
    // logged once, not once for each script.
    EXPECT_EQ(count("down"), 1);
    EXPECT_EQ(count("1111111111111"), 1);
    // A placed product is named twice.
    EXPECT_EQ(count("sofa"), 2);
    // The ball has no ProductsInfo, so it is named once and not twice.
    EXPECT_EQ(count("ball"), 1);

    // Operations nothing calls.
    const engine::Rect shown = NewBehaviourScript::CalculateRawImage({2000, 1000}, {1000, 1000});
    EXPECT_FLOAT_EQ(shown.y, -0.5f);
    EXPECT_FLOAT_EQ(shown.height, 2);
    EXPECT_EQ(NewBehaviourScript::CalculateRawImage({500, 1000}, {1000, 1000}).width, 0);
    script->point_t1 = engine::SceneObject::Create("t1");
    engine::SceneObject* t2 = engine::SceneObject::Create("t2");
    // t1 stays at the origin and t2 stands two above it, so the axis through them is vertical and
    // the point's height of 5 has to come through the turn unchanged.
    t2->transform()->SetPosition({0, 2, 0});
    script->point_t2 = t2;
    const auto turned = script->random_rotateObject(2, 5, 0, 0, 0, 0, 1, 0, 0, 90);
    EXPECT_NEAR(turned[0], 1, 1e-5); // (1, 0, 0) off the axis point turns to (0, 0, -1)
    EXPECT_NEAR(turned[1], 5, 1e-5);
    EXPECT_NEAR(turned[2], -1, 1e-5);
}

TEST_F(TestBehavioursTest, StopPutsGoInThePlaceOfB) {
    engine::SceneObject* moved = engine::SceneObject::Create("go");
    engine::SceneObject* holder = engine::SceneObject::Create("holder");
    // The holder stays inactive until its children and go are set, because the behaviour does its
    // work on activation; no frame is run in this test.
    holder->SetActive(false);
    Child(holder, "A");
    Child(holder, "B");
    holder->AddComponent<stop>()->go = moved;
    holder->SetActive(true);
    ASSERT_EQ(moved->transform()->parent(), holder->transform());
    // A and B start at 0 and 1. The moved object takes index 1 and pushes B on to 2.
    EXPECT_EQ(moved->transform()->GetSiblingIndex(), 1);
    EXPECT_EQ(holder->transform()->GetChild(2)->gameObject()->name, "B");
}

TEST_F(TestBehavioursTest, TheGizmoFollowerKeepsTheHeightLineAndRingAtItsObject) {
    RegisterEditingTemplates();
    engine::SceneObject* object = engine::SceneObject::Create("follower");
    object->transform()->SetPosition({1, 2, 3});
    object->AddComponent<slidertest>()->b = true;
    harness.Frame();
    // The line and the ring are fetched after the first frame, by which time the follower has them
    // in the scene. The same two objects are checked again after the move.
    ShowHighController* line = ShowHighController::Instance();
    RotController* ring = RotController::Instance();
    ASSERT_NE(line, nullptr);
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(line->gameObject()->activeSelf());
    // The line's object stands on the floor under the follower, so its y is 0, while the ring sits
    // at the follower's own height.
    EXPECT_EQ(line->transform()->position(), Vector3(1, 0, 3));
    EXPECT_EQ(ring->transform()->position(), Vector3(1, 2, 3));
    auto* renderer = line->gameObject()->GetComponent<engine::LineRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(renderer->enabled());
    EXPECT_TRUE(line->gameObject()->Find("neiquan")->activeSelf());
    EXPECT_EQ(renderer->positions(), (std::vector<Vector3>{{1, 0, 3}, {1, 2, 3}}));
    // The texture repeats by length over width, here 2 / widthMultiplier, so the pattern keeps its
    // proportions when the line grows.
    EXPECT_NEAR(renderer->material()->GetTextureScale("_MainTex").x, 2 / renderer->widthMultiplier, 1e-4);

    object->transform()->SetPosition({-2, 0.4f, 0}); // not above the line's threshold
    harness.Frame();
    // At a height of 0.4 the line's object still follows along the floor; what goes away is its
    // renderer and the inner child, not the object itself.
    EXPECT_EQ(line->transform()->position(), Vector3(-2, 0, 0));
    EXPECT_EQ(ring->transform()->position(), Vector3(-2, 0.4f, 0));
    EXPECT_FALSE(renderer->enabled());
    EXPECT_FALSE(line->gameObject()->Find("neiquan")->activeSelf());
}

TEST_F(TestBehavioursTest, TheCatalogueTestLogsFilterChangesAndSetsItsText) {
    engine::SceneObject* object = engine::SceneObject::Create("catalogue test");
    auto* panelTest = object->AddComponent<ProductPanelTest>();
    panelTest->test = "hello";
    panelTest->text = Child(object, "text")->AddComponent<engine::Text>();
    Key(KeyCode::H);
    EXPECT_EQ(panelTest->text->text, "hello");

    // The capture starts after the H key, so it holds what W and the callback write.
    test::LogCapture log;
    Key(KeyCode::W);
    // The panel data is one shared instance, and W is the key after which its callback is set.
    // Calling it by hand stands in for a filter change and must log the category's name, four
    // spaces and the value.
    ASSERT_TRUE(ProductPanelData::Instance().OnValueChange);
    ProductPanelData::Instance().OnValueChange(CategoryType::Brand, "b1");
    EXPECT_TRUE(log.contains("---------------------------5-----------------------------Brand    b1"));
}

TEST_F(TestBehavioursTest, TheTwirlSetsItsCamerasEffectWithItsParametersWhileEnabled) {
    engine::SceneObject* object = engine::SceneObject::Create("camera");
    auto* camera = object->AddComponent<engine::Camera>();
    // The object is inactive while the material, angle and centre are assigned, so the twirl is
    // complete when activation hands its material to the camera.
    object->SetActive(false);
    auto* twirl = object->AddComponent<TwirlScripts>();
    twirl->material = std::make_shared<engine::Material>(engine::Camera::kTwirl);
    twirl->angle = 90;
    twirl->center = {0.4f, 0.6f};
    object->SetActive(true);
    ASSERT_EQ(camera->imageEffect, twirl->material);
    // Raised by hand in place of a real render. The material's centre, radius and rotation are
    // read after this event.
    camera->onRenderImage.Raise();
    const engine::Vector4 centreRadius = twirl->material->GetVector("_CenterRadius");
    EXPECT_EQ(centreRadius.x, 0.4f);
    // The radius was not set in this test, so 0.3 is the component's own default.
    EXPECT_EQ(centreRadius.w, 0.3f);
    const Vector3 turned = twirl->material->GetMatrix("_RotationMatrix").MultiplyVector({1, 0, 0});
    EXPECT_NEAR(turned.y, 1, 1e-5); // a quarter turn about the view axis
    // Disabling has to take the effect off the camera again, or the picture would stay twisted.
    twirl->SetEnabled(false);
    EXPECT_EQ(camera->imageEffect, nullptr);
}

} // namespace
} // namespace app
