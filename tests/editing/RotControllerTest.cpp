#include "editing/RotController.h"

#include "editing/RevocationBehaviour.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Input.h"
#include "engine/render/MeshRenderer.h"
#include "tests/editing/EditingFixture.h"

#include <cmath>
#include <initializer_list>
#include <string>

namespace app::editing_test {
namespace {

// A floor product at the origin, the camera looking down at it from the given elevation, so that
// the ring lies open in view.
class RotControllerTest : public EditingTest {
  protected:
    RotControllerTest() {
        SetRingInTheWay(true);
        product = Place({0, 0, 0});
        LookFrom(45, 8);
    }

    // The camera `distance` from the origin, `degrees` above the floor plane, on the -z side.
    void LookFrom(float degrees, float distance) {
        const float a = degrees * engine::Mathf::Deg2Rad;
        const engine::Vector3 at(0, distance * std::sin(a), -distance * std::cos(a));
        camera->transform()->SetPosition(at);
        camera->transform()->SetRotation(engine::Quaternion::LookRotation(engine::Vector3::zero() - at));
    }

    static RotController* Ring() { return RotController::Instance(); }
    static engine::SceneObject* Arrow(const char* name) {
        return Ring()->gameObject()->Find(std::string("jiantou/") + name);
    }
    static engine::Transform* Arrows() { return Ring()->gameObject()->Find("jiantou")->transform(); }
    static engine::Color Tint() {
        return Ring()->jiantou->GetComponent<engine::MeshRenderer>()->material()->GetColor("_Color");
    }

    // The screen point of a point on the ring, on its side towards the camera.
    engine::Vector2 OnRing() const {
        const engine::Vector3 near = Ring()->transform()->TransformPoint({0, 0, 0.48f});
        const engine::Vector3 screen = camera->WorldToScreenPoint(near);
        return {screen.x, screen.y};
    }

    // Presses at the point and moves the finger right by the steps, one frame each.
    void PressAndDrag(engine::Vector2 at, std::initializer_list<float> steps) {
        engine::Input::BeginTouch(0, at);
        Step();
        for (const float dx : steps) {
            at.x += dx;
            engine::Input::MoveTouch(0, at);
            Step();
        }
    }

    float TurnedDegrees() const {
        return engine::Quaternion::Angle(engine::Quaternion::identity(), product->rotation());
    }

    engine::Transform* product = nullptr;
};

TEST_F(RotControllerTest, IsMadeOnceFromItsTemplate) {
    RotController* ring = Ring();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(Ring(), ring);
    EXPECT_EQ(ring->transform()->parent(), nullptr); // at the scene root
    EXPECT_EQ(ring->originscale, engine::Vector3::one());
    EXPECT_NE(ring->GetComponent<engine::BoxCollider>(), nullptr);
    ASSERT_NE(Arrow("Line2029253916"), nullptr);
    ASSERT_NE(Arrow("Line2029253916shu"), nullptr);
}

// Seen less than 10 degrees above its plane the ring shows the upright arrow and a tall collider;
// above that the lying arrow and a flat one. Either way it turns its arrows to the camera's side.
TEST_F(RotControllerTest, TheViewingAnglePicksTheArrowAndTheColliderHeight) {
    controller->SetCurrentProduct(product);
    auto* box = Ring()->GetComponent<engine::BoxCollider>();
    const float width = box->size.x;
    const struct {
        float degrees;
        bool upright;
    } cases[] = {{9, true}, {11, false}, {0, true}, {90, false}, {9, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees << " degrees");
        LookFrom(c.degrees, 8);
        Ring()->ExecuteFollowFunction();
        EXPECT_EQ(Arrow("Line2029253916shu")->activeSelf(), c.upright);
        EXPECT_EQ(Arrow("Line2029253916")->activeSelf(), !c.upright);
        EXPECT_EQ(Ring()->jiantou.get(), Arrow(c.upright ? "Line2029253916shu" : "Line2029253916"));
        EXPECT_EQ(box->size, engine::Vector3(width, c.upright ? 200.0f : 0.0f, width));
        if (c.degrees < 90) {
            EXPECT_EQ(Ring()->transform()->forward(), engine::Vector3(0, 0, -1));
        }
    }
    // Edge-on, a press beside the ring's plane still takes it.
    const engine::Vector3 above = camera->WorldToScreenPoint({0, 2, -1});
    engine::Input::BeginTouch(0, {above.x, above.y});
    Step();
    EXPECT_TRUE(Ring()->pointerDown);
}

// The ring grows linearly with the camera's distance and its field of view, so it keeps its size
// on the screen.
TEST_F(RotControllerTest, TheSizeGrowsWithDistanceAndFieldOfView) {
    controller->SetCurrentProduct(product);
    const struct {
        float distance;
        float fov;
    } cases[] = {{5, 60}, {10, 60}, {5, 30}, {20, 90}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " away, fov " << c.fov);
        LookFrom(30, c.distance);
        camera->fieldOfView = c.fov;
        Ring()->ExecuteFollowFunction();
        const float size = 0.3f * c.distance * 1.2f * c.fov / 60;
        EXPECT_NEAR((Ring()->transform()->localScale - engine::Vector3(size, size, size)).magnitude(), 0,
                    1e-4f);
    }
}

// Dragging sideways turns the product and the arrows 0.5 degrees per pixel; the release records the
// one turn, gives the touches back and puts the arrows back in place.
TEST_F(RotControllerTest, ADragTurnsTheProductAndRecordsOneTurn) {
    controller->SetCurrentProduct(product);
    const std::size_t before = Records();
    engine::Vector2 at = OnRing();
    engine::Input::BeginTouch(0, at);
    Step();
    EXPECT_TRUE(Ring()->pointerDown);
    EXPECT_FALSE(controller->execute);
    EXPECT_EQ(Tint(), RotController::kPressedTint);

    for (int i = 0; i < 3; ++i) {
        at.x += 20;
        engine::Input::MoveTouch(0, at);
        Step();
    }
    EXPECT_NEAR(TurnedDegrees(), 30, 0.01f);
    EXPECT_NEAR(product->eulerAngles().y, 330, 0.01f); // a drag to the right turns it to the left
    EXPECT_EQ(Arrows()->localRotation, product->rotation());
    EXPECT_EQ(Records(), before); // nothing while dragging

    engine::Input::EndTouch(0);
    Step();
    EXPECT_FALSE(Ring()->pointerDown);
    EXPECT_TRUE(controller->execute);
    EXPECT_EQ(Tint(), RotController::kIdleTint);
    EXPECT_EQ(Arrows()->localRotation, engine::Quaternion::identity());
    ASSERT_EQ(Records(), before + 1);
    auto* turn = LastRecord<RotateBehaviour>();
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->product.get(), product);
    EXPECT_EQ(turn->oldrot, engine::Quaternion::identity());
    EXPECT_EQ(turn->newrot, product->rotation());
    EXPECT_EQ(controller->CurrentProduct(), product); // the release on the ring is no tap

    history->On_Button_Revocation();
    EXPECT_EQ(product->rotation(), engine::Quaternion::identity());
}

// The ring stands on the gizmos' layer: a press inside it is the ring's, not a tap on the product
// beneath.
TEST_F(RotControllerTest, ATapOnAProductInsideTheRingSelectsNothing) {
    engine::Transform* inside = Place({0.9f, 0, 0});
    controller->SetCurrentProduct(product);
    const std::size_t before = Records();
    const engine::Vector3 top = camera->WorldToScreenPoint({0.9f, 0.5f, 0});
    Tap({top.x, top.y}, 15);
    EXPECT_EQ(controller->CurrentProduct(), product);
    EXPECT_EQ(Records(), before);
    EXPECT_TRUE(controller->execute);

    controller->SetCurrentProduct(nullptr);
    Tap({top.x, top.y});
    EXPECT_EQ(controller->CurrentProduct(), inside); // without the ring it is a tap on the product
}

// No record for a product still loading, for a press and release without a move, or for a press
// beside the ring, whose release still gives the touches back.
TEST_F(RotControllerTest, OnlyTurnsOfLoadedProductsAreRecorded) {
    controller->SetCurrentProduct(product);
    const std::size_t before = Records();

    Tap(OnRing(), 15); // held, so that it is no tap beside the products
    EXPECT_EQ(controller->CurrentProduct(), product);
    EXPECT_TRUE(controller->execute);
    EXPECT_EQ(Records(), before);

    controller->execute = false;
    PressAndDrag({100, 1800}, {30});
    EXPECT_FALSE(Ring()->pointerDown);
    EXPECT_EQ(product->rotation(), engine::Quaternion::identity());
    engine::Input::EndTouch(0);
    Step();
    EXPECT_TRUE(controller->execute);
    EXPECT_EQ(Records(), before);

    engine::Transform* loading = Place({0, 0, 0}, 0, true);
    controller->SetCurrentProduct(loading);
    PressAndDrag(OnRing(), {10, 10});
    engine::Input::EndTouch(0);
    Step();
    EXPECT_NEAR(engine::Quaternion::Angle(engine::Quaternion::identity(), loading->rotation()), 10, 0.01f);
    EXPECT_TRUE(controller->execute);
    EXPECT_EQ(Records(), before);
}

// A quick tap on the ring is a tap beside the products, which deselects; the ring, hidden before
// it sees the release, still gives the touches back.
TEST_F(RotControllerTest, AQuickTapOnTheRingDeselectsAndGivesTheTouchesBack) {
    controller->SetCurrentProduct(product);
    Tap(OnRing());
    EXPECT_EQ(controller->CurrentProduct(), nullptr);
    EXPECT_FALSE(Ring()->gameObject()->activeSelf());
    EXPECT_FALSE(Ring()->pointerDown);
    EXPECT_TRUE(controller->execute);
}

// A drag that runs onto the UI ends there as a release would: the turn so far is recorded and taps
// and moves are allowed again, whether the finger lifts over the UI or passes on.
TEST_F(RotControllerTest, ADragEndingOverTheUiIsFinishedAsARelease) {
    controller->SetCurrentProduct(product);
    const engine::Vector2 button(150, 1700);
    UiElementAt(button);
    const std::size_t before = Records();
    PressAndDrag(OnRing(), {20, 20});
    const engine::Quaternion turned = product->rotation();
    engine::Input::MoveTouch(0, button);
    Step();
    EXPECT_FALSE(Ring()->pointerDown);
    EXPECT_TRUE(controller->execute);
    EXPECT_EQ(Tint(), RotController::kIdleTint);
    ASSERT_EQ(Records(), before + 1);
    EXPECT_EQ(LastRecord<RotateBehaviour>()->newrot, turned);

    engine::Input::MoveTouch(0, {button.x + 300, button.y}); // off the UI again: no longer dragging
    Step();
    engine::Input::EndTouch(0);
    Step();
    EXPECT_EQ(product->rotation(), turned);
    EXPECT_EQ(Records(), before + 1);
}

} // namespace
} // namespace app::editing_test
