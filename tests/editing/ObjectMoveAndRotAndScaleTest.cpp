/*
 * Drives the touch manipulator with simulated fingers and checks what it does to the selection,
 * the position, the scale and the turn of products. Touches are written into the static
 * engine::Input state, a Step then lets the components react, and the results are read from the
 * controller, the product's transform and its record. One finger selects and drags. Two fingers
 * first have to pass a threshold, which settles the gesture as scaling (i is 1) or turning (i is
 * 2); the frame that decides only takes the reference, and later frames change the product
 * relative to it.
 */
#include "editing/ObjectMoveAndRotAndScale.h"

#include "engine/math/Mathf.h"
#include "engine/render/RenderTexture.h"
#include "tests/editing/EditingFixture.h"

#include <cmath>

namespace app::editing_test {
namespace {

// The manipulator beside a controller whose own gesture handling (and the tap beside the products)
// is off, so that only raw touches act on the products.
class ObjectMoveAndRotAndScaleTest : public EditingTest {
  protected:
    ObjectMoveAndRotAndScaleTest() {
        controller->SetEnabled(false);
        clickToCancel->SetEnabled(false);
        manipulator = controller->gameObject()->AddComponent<ObjectMoveAndRotAndScale>();
        manipulator->objectLayer = engine::LayerMask(1);
        Step();
    }

    // Drops the depth from the camera's screen point, since touches are given in plain screen
    // pixels.
    engine::Vector2 ScreenOf(engine::Transform* product) const {
        const engine::Vector3 p = camera->WorldToScreenPoint(product->position());
        return {p.x, p.y};
    }

    static bool Flashing(engine::Transform* product) {
        return ProductHighlightingController::OutlineOf(*product->gameObject()).flashing;
    }

    // Two fingers about the screen centre, `distance` apart along the direction `degrees`.
    static void Fingers(float distance, float degrees, bool begin = false) {
        // The fingers lie half the distance to either side of the centre: a distance of 500 at 0
        // degrees puts them at (290, 400) and (790, 400). A growing angle turns them
        // counter-clockwise without changing the distance, so the tests can vary widening and
        // turning separately.
        const float a = degrees * engine::Mathf::Deg2Rad;
        const engine::Vector2 half{std::cos(a) * distance / 2, std::sin(a) * distance / 2};
        const engine::Vector2 centre{540, 400};
        // A touch has to be begun before it can be moved, so the first call of a gesture passes
        // true and the later ones leave it out.
        if (begin) {
            engine::Input::BeginTouch(0, centre - half);
            engine::Input::BeginTouch(1, centre + half);
        } else {
            engine::Input::MoveTouch(0, centre - half);
            engine::Input::MoveTouch(1, centre + half);
        }
    }

    // Ends both touches and runs two frames, after which the callers expect the manipulator to
    // have forgotten its decision, ready for the next gesture.
    void LiftFingers() {
        engine::Input::EndTouch(0);
        engine::Input::EndTouch(1);
        Step();
        Step();
    }

    ObjectMoveAndRotAndScale* manipulator = nullptr;
};

TEST_F(ObjectMoveAndRotAndScaleTest, ATouchSelectsWithAFlashingOutlineAndAQuickTapBesideDeselects) {
    engine::Transform* product = Place({0, 0, 0});
    Tap(kCentre);
    EXPECT_EQ(controller->CurrentProduct(), product);
    EXPECT_EQ(manipulator->m_ControllerObject.get(), product);
    EXPECT_TRUE(Flashing(product));

    // Held too long, a touch beside the products keeps the selection.
    Tap({100, 100}, 30);
    Step();
    EXPECT_EQ(controller->CurrentProduct(), product);

    // The same spot again, but with a touch of the default length, which counts as a tap and
    // clears the selection.
    Tap({100, 100});
    Step();
    EXPECT_EQ(controller->CurrentProduct(), nullptr);
    EXPECT_EQ(manipulator->m_ControllerObject.get(), nullptr);
    EXPECT_FALSE(Flashing(product));

    // Deselected elsewhere, the product stops flashing too.
    Tap(kCentre);
    ASSERT_TRUE(Flashing(product));
    // The selection is cleared through the controller and no frame runs before the check, so the
    // outline has to stop within this call.
    controller->SetCurrentProduct(nullptr);
    EXPECT_FALSE(Flashing(product));
}

TEST_F(ObjectMoveAndRotAndScaleTest, DraggingAcrossProductsSelectsEachInTurn) {
    engine::Transform* products[] = {Place({-3, 0, 0}), Place({0, 0, 0}), Place({3, 0, 0})};
    // The screen points are taken before the drag starts, because dragging also moves the selected
    // product and would shift points worked out later.
    const engine::Vector2 points[] = {ScreenOf(products[0]), ScreenOf(products[1]), ScreenOf(products[2])};
    engine::Input::BeginTouch(0, points[0]);
    // Movement is multiplied by the frame time, so a very short frame keeps the products almost in
    // place while the finger crosses from one to the next.
    Step(0.001);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        if (k > 0) {
            engine::Input::MoveTouch(0, points[k]);
            Step(0.001);
        }
        EXPECT_EQ(controller->CurrentProduct(), products[k]);
        EXPECT_TRUE(Flashing(products[k]));
        if (k > 0) {
            EXPECT_FALSE(Flashing(products[k - 1]));
        }
    }
    engine::Input::EndTouch(0);
    Step();
}

TEST_F(ObjectMoveAndRotAndScaleTest, OneFingerMovesTheSelectionByItsMovementTimesTheFrameTime) {
    engine::Transform* product = Place({0, 0, 0});
    engine::Input::BeginTouch(0, kCentre);
    Step();
    engine::Input::MoveTouch(0, kCentre + engine::Vector2(-200, 100));
    // With a frame of 0.01 the movement of (-200, 100) pixels becomes -2 along x and 1 along z.
    Step(0.01);
    // Flattened axes of the manipulator's object: right x, forward z.
    EXPECT_NEAR(product->position().x, -2, 1e-4);
    EXPECT_NEAR(product->position().y, 0, 1e-4);
    EXPECT_NEAR(product->position().z, 1, 1e-4);
    engine::Input::EndTouch(0);
    Step();
}

TEST_F(ObjectMoveAndRotAndScaleTest, TouchesAreMappedOntoThePictureTheCameraDrawsInto) {
    // The picture zoomed to 4x about its centre: 200 screen pixels right are 50 pixels of it.
    camera->targetTexture = std::make_shared<engine::RenderTexture>(1080, 1920);
    scene->center_Larger = {540, 960};
    scene->background_size_times = 4;
    const engine::Ray mapped = camera->ScreenPointToRay({590, 960, 0});
    // The product is placed on the ray through picture pixel (590, 960), so the tap finds it only
    // if 200 screen pixels are divided by the zoom of 4 and added to the centre at 540.
    engine::Transform* product = Place(mapped.origin + mapped.direction * 10);
    Tap(kCentre + engine::Vector2(200, 0));
    EXPECT_EQ(controller->CurrentProduct(), product);
}

TEST_F(ObjectMoveAndRotAndScaleTest, TouchesOverTheUISelectNothing) {
    Place({0, 0, 0});
    UiElementAt(kCentre);
    Tap(kCentre);
    EXPECT_EQ(controller->CurrentProduct(), nullptr);
}

TEST_F(ObjectMoveAndRotAndScaleTest, WideningDecidesScalingThroughTheRecordsScale) {
    scene->scale = 2;
    // After the decision each pixel of widening adds one to the record's Scale, kept between 100
    // and 500. So 100 + 300 gives 400, 300 + 300 stops at 500, 200 - 400 stops at 100 and 150 + 50
    // gives 200.
    const struct {
        int scaleBefore;
        float widening; // pixels after the decision
        int scaleAfter;
    } cases[] = {{100, 300, 400}, {300, 300, 500}, {200, -400, 100}, {150, 50, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scaleBefore);
        engine::Transform* product = Place({0, 0, 0});
        RecordOf(product).Scale = c.scaleBefore;
        RecordOf(product).Length = 50;
        controller->SetCurrentProduct(product);
        Fingers(500, 0, true);
        Step();
        Fingers(620, 0); // past 100 pixels: scaling decided, the reference taken here
        Step();
        EXPECT_EQ(manipulator->i, 1);
        // The 120 pixels that led to the decision do not count towards the scale, so the product
        // doesn't jump at this frame.
        EXPECT_EQ(RecordOf(product).Scale, c.scaleBefore);
        Fingers(620 + c.widening, 10); // a turn no longer counts once decided
        Step();
        EXPECT_EQ(RecordOf(product).Scale, c.scaleAfter);
        // The scene's scale times the record's Scale as a fraction: 400 gives 2 * 400 / 100 = 8.
        // The x axis gets half of that, as the record's Length was set to 50.
        const float k = 2 * static_cast<float>(c.scaleAfter) / 100;
        EXPECT_NEAR(product->localScale.x, k * 0.5f, 1e-4);
        EXPECT_NEAR(product->localScale.y, k, 1e-4);
        EXPECT_NEAR(product->localScale.z, k, 1e-4);
        EXPECT_NEAR(product->eulerAngles().y, 0, 1e-3);
        LiftFingers();
        EXPECT_EQ(manipulator->i, 0);
        EXPECT_FALSE(manipulator->bb);
        // Switched off so that the next case works with its own product alone at this spot.
        product->gameObject()->SetActive(false);
    }
}

TEST_F(ObjectMoveAndRotAndScaleTest, TurningPastFiveDegreesTurnsTwoAndAHalfTimesTheAngle) {
    // Counter-clockwise on the screen (the cross product's z positive) turns negatively about up.
    const struct {
        float step;
        float turn;
    } cases[] = {{10, -25}, {-10, 25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        engine::Transform* product = Place({0, 0, 0});
        controller->SetCurrentProduct(product);
        Fingers(500, 0, true);
        Step();
        // A fifth of the step is 2 degrees, which is under the threshold, so i has to stay 0.
        Fingers(500, c.step / 5); // within 5 degrees: undecided
        Step();
        EXPECT_EQ(manipulator->i, 0);
        Fingers(500, c.step); // decided, the reference taken here
        Step();
        EXPECT_EQ(manipulator->i, 2);
        EXPECT_NEAR(product->eulerAngles().y, 0, 1e-3);
        Fingers(500 + 200, 2 * c.step); // a widening no longer counts once decided
        Step();
        // Euler angles may be reported as 335 instead of -25; DeltaAngle brings both to the same
        // signed value.
        EXPECT_NEAR(engine::Mathf::DeltaAngle(0, product->eulerAngles().y), c.turn, 0.05);
        EXPECT_EQ(RecordOf(product).Scale, 100);
        LiftFingers();
        product->gameObject()->SetActive(false);
    }
}

} // namespace
} // namespace app::editing_test
