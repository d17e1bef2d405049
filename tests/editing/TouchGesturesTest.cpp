/*
 * Checks how touch gestures move, turn and lift the selected product, and what each gesture leaves
 * in the history. Some tests call the controller's move functions directly, some raise events on
 * the shared GestureRecogniser, and others feed real touches through Input and Step to cover the
 * whole path. The controller must have started before an event is raised, because it registers its
 * handlers then. Events raised without a touchDown leave the speed at 1, which is what makes the
 * expected distances exact. A gesture's flags last until the final touchUp, so tests that go on to
 * another gesture raise that event in between.
 */
#include "editing/HighControllerSlider.h"
#include "editing/RevocationBehaviour.h"
#include "editing/RotController.h"
#include "editing/ShowHighController.h"
#include "editing/Wall_Line.h"
#include "engine/gestures/GestureRecogniser.h"
#include "engine/physics/LayerMask.h"
#include "tests/editing/EditingFixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace app::editing_test {
namespace {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using engine::gestures::Finger;
using engine::gestures::Gesture;
using engine::gestures::GestureRecogniser;

constexpr Vector3 kForward{0, 0, 1}; // the camera's horizontal forward and right
constexpr Vector3 kRight{1, 0, 0};

// Compares the length of the difference, so the tolerance is a tenth of a millimetre in total and
// not per axis.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR((actual - expected).magnitude(), 0, 1e-4f)
        << actual.x << ", " << actual.y << ", " << actual.z;
}

// Products are 1 m long, 0.6 m deep and 0.8 m high (see Place); 1 pixel of swipe is 3 mm at speed 1.
class TouchGesturesTest : public EditingTest {
  protected:
    TouchGesturesTest() {
        controller->wallLayer = engine::LayerMask::GetMask("Wall");
        // Made hidden, so that the swipe test can see it appear during a move and vanish
        // afterwards.
        controller->wangge = engine::SceneObject::Create("wangge");
        controller->wangge->SetActive(false);
        Step(); // the controller starts and registers its handlers
    }

    static GestureRecogniser& gestures() { return GestureRecogniser::Current(); }

    // A square room from (-2, -2) to (2, 2), its floor at y -1, 3 high (the fixture's height).
    void SquareRoom() {
        // The order of the corners fixes the wall indices: the third edge, from (2, 2) to (-2, 2),
        // is the far wall that the snap test expects as line_index 2.
        scene->pointers = {{-2, -1, -2}, {2, -1, -2}, {2, -1, 2}, {-2, -1, 2}};
        controller->wall_Lines = Wall_Line::Outline(scene->pointers);
    }

    // A wall's box on the wall layer.
    static void Wall(Vector3 centre, Vector3 size) {
        engine::SceneObject* wall = engine::SceneObject::Create("wall");
        // Must be the layer in the controller's wallLayer mask. The box is centred, so a wall 0.1
        // thick with its face at 2 needs its centre at 2.05.
        wall->layer = engine::LayerMask::NameToLayer("Wall");
        wall->transform()->SetPosition(centre);
        wall->AddComponent<engine::BoxCollider>()->size = size;
    }

    engine::Transform* Select(Vector3 position, int productsType = 0,
                              Quaternion rotation = Quaternion::identity(), bool loading = false) {
        engine::Transform* product = Place(position, productsType, loading);
        // Turned before it is selected, so the selection starts from the final pose.
        product->SetRotation(rotation);
        controller->SetCurrentProduct(product);
        return product;
    }

    static Gesture OneFinger(int touchCount, float actionTime) {
        Gesture gesture;
        // Set apart from the finger list, so OneFinger(2, 1) can describe one finger lifting while
        // another stays down.
        gesture.touchCount = touchCount;
        Finger finger;
        finger.actionTime = actionTime;
        gesture.fingers = {finger};
        return gesture;
    }
    static Gesture Swipe(Vector2 vector) {
        Gesture gesture = OneFinger(1, 1);
        gesture.swipeVector = vector;
        return gesture;
    }
    static Gesture TwoFingers(float twist = 0, float rise = 0) {
        Gesture gesture;
        gesture.touchCount = 2;
        Finger finger;
        finger.deltaPosition = {0, rise};
        gesture.fingers = {finger, finger};
        gesture.twistAngle = twist;
        return gesture;
    }

    void Ground(Vector2 swipe) { controller->GroundProductsMoveFunction(swipe, kForward, kRight); }
    void WallMove(Vector2 swipe) {
        // For a product facing +z this is (-1, 0, 0), yet the corner tests expect a swipe to the
        // right to move it towards +x: the product moves against this vector for a positive x.
        // Swapping the operands would mirror each sideways move.
        const Vector3 sideways =
            Vector3::Cross(controller->CurrentProduct()->forward(), Vector3::up()).normalized();
        controller->WallProductsMoveFunction(swipe, sideways, Vector3::up());
    }
};

TEST_F(TouchGesturesTest, TheSpeedRampsWithTheTimeTheOneFingerIsDown) {
    // The one-finger speeds fit 0.05 + 1.15 * d / (d + 0.575), with d the time beyond duration_min
    // and not below 0. For t 0.775 and duration_min 0.2, d is 0.575, half of 1.15 is added, and
    // the speed is 0.625. It nears 1.2 without reaching it.
    const struct {
        float durationMin, t;
        int touches;
        float speed;
    } cases[] = {
        {0, 0, 1, 0.05f},          {0, 0.575f, 1, 0.625f}, {0, 1000, 1, 1.1993f}, {0.2f, 0.1f, 1, 0.05f},
        {0.2f, 0.775f, 1, 0.625f}, {0, 0.575f, 2, 1}, // two fingers leave the speed alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("t " + std::to_string(c.t) + ", duration_min " + std::to_string(c.durationMin));
        // Reset for each row, so the two-finger row can show that the value was left as it was.
        controller->speed = 1;
        controller->duration_min = c.durationMin;
        gestures().touchDown.Raise(OneFinger(c.touches, c.t));
        EXPECT_NEAR(controller->speed, c.speed, 1e-4f);
        EXPECT_LT(controller->speed, controller->speed_max);
    }
    // duration_min is still 0 from the last row, so this gives 0.625 again.
    gestures().touchDown.Raise(OneFinger(1, 0.575f));
    gestures().touchUp.Raise(OneFinger(2, 1)); // a finger lifts, another stays
    EXPECT_NEAR(controller->speed, 0.625f, 1e-4f);
    gestures().touchUp.Raise(OneFinger(1, 1)); // the last one lifts
    EXPECT_EQ(controller->speed, 1);
}

TEST_F(TouchGesturesTest, OtherGesturesMarkTheTouchUntilTheLastFingerLifts) {
    for (engine::Event<const Gesture&>* event :
         {&gestures().swipeStart, &gestures().pinch, &gestures().twoFingerSwipeStart}) {
        // Set by hand, since these events alone need not set them; the last touchUp has to clear
        // all three flags.
        controller->hasTwist = controller->has2swipe = true;
        event->Raise(TwoFingers());
        EXPECT_TRUE(controller->isotherplaying);
        gestures().touchUp.Raise(OneFinger(2, 1));
        EXPECT_TRUE(controller->isotherplaying);
        gestures().touchUp.Raise(OneFinger(1, 1));
        EXPECT_FALSE(controller->isotherplaying);
        EXPECT_FALSE(controller->hasTwist);
        EXPECT_FALSE(controller->has2swipe);
    }
}

TEST_F(TouchGesturesTest, SelectionHandlersAreRegisteredOnceAndGoWithTheSelection) {
    engine::Transform* a = Select({0, 0, 0});
    engine::Transform* b = Place({1, 0, 0});
    controller->SetCurrentProduct(b); // directly, without none in between
    controller->SetCurrentProduct(b);
    // 100 pixels are 0.3 m. A handler registered twice would move b by 0.6 m, and one left over
    // from a would move a as well.
    gestures().swipe.Raise(Swipe({0, 100}));
    ExpectNear(b->position(), {1, 0, 0.3f}); // one step, not one per selection
    ExpectNear(a->position(), {0, 0, 0});

    controller->SetCurrentProduct(nullptr);
    // A handler still registered would set execute to false here.
    gestures().twoFingerTouchStart.Raise(TwoFingers());
    EXPECT_TRUE(controller->execute); // no selection handler is left

    // The recogniser is shared and outlives the controller, so a handler left in it would call a
    // destroyed object.
    engine::Destroy(controller->gameObject());
    Step();
    EXPECT_TRUE(gestures().touchDown.empty());
    EXPECT_TRUE(gestures().touchUp.empty());
    EXPECT_TRUE(gestures().pinch.empty());
}

TEST_F(TouchGesturesTest, AFloorProductSnapsToAWallTurnedAtItAndSlidesUntilPulledFree) {
    SquareRoom();
    // Turned sideways: its 1 m length runs along z.
    engine::Transform* product = Select({0, 0, 1}, 0, Quaternion::Euler(0, 90, 0));
    // Half the length is 0.5 m, so the first step, to z 1.3, reaches 1.8 and stays inside; the
    // second, to 1.6, reaches 2.1. The step that leaves the room is still made, and only the
    // following call snaps.
    Ground({0, 100});
    Ground({0, 100});
    ExpectNear(product->position(), {0, 0, 1.6f}); // a corner now lies 0.1 m beyond the far wall
    EXPECT_FALSE(controller->adsorb);

    Ground({0, 100}); // snaps instead of moving
    EXPECT_TRUE(controller->adsorb);
    EXPECT_EQ(controller->line_index, 2);
    ExpectNear(product->forward(), {0, 0, 1}); // -Normal: at the wall
    // Now the 0.6 m depth faces the wall: half of it plus a gap of 0.05 m. The gap keeps the
    // corners inside the outline, as OutOfRange confirms below.
    ExpectNear(product->position(), {0, 0, 2 - 0.35f});
    int line = 0;
    EXPECT_FALSE(controller->OutOfRange(line));

    // The rows build on each other. While snapped, only the part of a swipe along the wall counts,
    // so z stays at 1.65; a pull of 5 pixels, 0.015 m, does not free the product, but one of 0.3 m
    // does.
    const struct {
        const char* what;
        Vector2 swipe;
        Vector3 position;
        bool snapped;
    } steps[] = {
        {"pushed into the wall at a slant: slides", {50, 100}, {0.15f, 0, 1.65f}, true},
        {"pulled away within the threshold: slides", {100, -5}, {0.45f, 0, 1.65f}, true},
        {"pulled away beyond it: free", {0, -100}, {0.45f, 0, 1.35f}, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        Ground(step.swipe);
        ExpectNear(product->position(), step.position);
        EXPECT_EQ(controller->adsorb, step.snapped);
    }
}

TEST_F(TouchGesturesTest, AFailedSnapInACornerPutsTheProductBackAndRestartsFromTheLastFreePlace) {
    SquareRoom();
    // Not turned, it reaches 0.5 m along x and 0.3 m along z, so at (1.6, 1.6) it crosses the
    // right wall but not the far one.
    engine::Transform* product = Select({1.3f, 0, 1.3f});
    Ground({100, 100});
    ExpectNear(product->position(), {1.6f, 0, 1.6f}); // 0.1 m beyond the right wall
    Ground({100, 100}); // turned to the right wall, its length would cross the far one
    ExpectNear(product->position(), {1.6f, 0, 1.6f});
    EXPECT_TRUE(Quaternion::Dot(product->rotation(), Quaternion::identity()) > 0.9999f);
    // Both flags stay set although the product is not at the wall. firstComein tells a failed snap
    // from one that held, where it is false.
    EXPECT_TRUE(controller->adsorb);
    EXPECT_TRUE(controller->firstComein);

    // Starting from the place shown, (1.6, 1.6), would give x 1.3 instead of 1.0.
    Ground({-100, 0}); // from (1.3, 1.3), away from the right wall: free
    ExpectNear(product->position(), {1.0f, 0, 1.3f});
    EXPECT_FALSE(controller->adsorb);
}

TEST_F(TouchGesturesTest, AStretchedProductSnapsAtItsStretchedDepth) {
    SquareRoom();
    engine::Transform* product = Select({0, 0, 1});
    RecordOf(product).Width = 150;
    product->localScale = {1, 1, 1.5f}; // 0.9 m deep
    Ground({0, 300});
    Ground({0, 100});
    EXPECT_TRUE(controller->adsorb);
    // Half of 0.9 m plus the 0.05 m gap. With the unstretched depth it would stand at 1.65 and
    // reach 2.1, through the wall.
    ExpectNear(product->position(), {0, 0, 2 - 0.5f});
    int line = 0;
    EXPECT_FALSE(controller->OutOfRange(line));
    EXPECT_FALSE(controller->firstComein); // the snap held
}

TEST_F(TouchGesturesTest, FloorStepsThatCrossAWallOrLeaveNoOutlineBehave) {
    // No outline: nothing is outside, nothing snaps.
    engine::Transform* product = Select({0, 0, 0});
    Ground({0, 3000});
    ExpectNear(product->position(), {0, 0, 9});
    EXPECT_FALSE(controller->adsorb);
    // The ring and the height mark come along.
    ExpectNear(RotController::Instance()->transform()->position(), {0, 0, 9});
    ExpectNear(ShowHighController::Instance()->transform()->position(), {0, 0.01f, 9});
    // A wall between the old and the new place: the step is undone.
    Wall({0, 0, 9.5f}, {4, 4, 0.1f});
    // The step would end at z 9.9, past the wall at 9.5; it is dropped whole, not shortened to the
    // wall's face.
    Ground({0, 300});
    ExpectNear(product->position(), {0, 0, 9});
    // Without snapping a product leaves the outline freely.
    SquareRoom();
    controller->use_Adsorb = false;
    product->SetPosition({0, 0, 0});
    // 3 m forward passes the far wall's line at z 2 but stops well short of the wall box left at
    // 9.5.
    Ground({0, 1000});
    ExpectNear(product->position(), {0, 0, 3});
    EXPECT_FALSE(controller->adsorb);
}

TEST_F(TouchGesturesTest, AWallProductSnapsToACornerWithinItsRadiusAndComesFreeBeyond) {
    SquareRoom();
    Wall({0, 0.5f, 2.05f}, {4.2f, 3, 0.1f}); // the far wall's face at z 2
    engine::Transform* product = Select({1, 0, 2}, 1);
    // While the product is snapped, a guide goes on following the swipes, starting from the
    // snapped place and not from where the finger had brought it. From 1.5, a swipe of -20 puts it
    // at 1.44, and a second at 1.38, which is far enough from the corner at 2 to free the product
    // there.
    const struct {
        const char* what;
        float swipe;
        Vector3 position;
        bool snapped;
    } steps[] = {
        {"0.7 m from the corner: free", 100, {1.3f, 0, 2}, false},
        {"0.55 m: snapped 0.5 m from it", 50, {1.5f, 0, 2}, true},
        {"the guide 0.56 m from it: stays", -20, {1.5f, 0, 2}, true},
        {"the guide 0.62 m from it: free at the guide", -20, {1.38f, 0, 2}, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        WallMove({step.swipe, 0});
        ExpectNear(product->position(), step.position);
        EXPECT_EQ(controller->adsorb, step.snapped);
    }
}

TEST_F(TouchGesturesTest, TheCornerGuideFollowsTheWallOfAProductFacingX) {
    SquareRoom();
    Wall({2.05f, 0.5f, 0}, {0.1f, 3, 4.2f}); // the right wall's face at x 2
    engine::Transform* product = Select({2, 0, -1.3f}, 1, Quaternion::LookRotation({1, 0, 0}));
    // This product slides along z. The swipe takes it from -1.3 to -1.6, 0.4 m from the corner at
    // -2, and it snaps to half its length from there.
    WallMove({100, 0});
    EXPECT_TRUE(controller->adsorb);
    ExpectNear(product->position(), {2, 0, -1.5f});
    WallMove({-100, 0}); // the guide moves along the wall, 0.8 m from the corner
    EXPECT_FALSE(controller->adsorb);
    ExpectNear(product->position(), {2, 0, -1.2f});
}

TEST_F(TouchGesturesTest, AWallProductStaysBetweenFloorAndCeilingButMaySwipeBack) {
    SquareRoom(); // the ceiling at y 2; the product reaches 0.4 m above and below its centre
    engine::Transform* product = Select({0, 1.5f, 2}, 1);
    // A step that would end outside is refused, not clamped: 1.5 + 0.3 puts the top at 2.2, so y
    // stays 1.5. A product already outside may move back even if it is not yet inside: from 1.8 to
    // 1.74 its top is still at 2.14.
    const struct {
        const char* what;
        float start, swipe, end;
    } cases[] = {
        {"up through the ceiling", 1.5f, 100, 1.5f}, {"up to just under it", 1.5f, 30, 1.59f},
        {"down from above it", 1.8f, -20, 1.74f},    {"down through the floor", -0.5f, -100, -0.5f},
        {"up from below it", -0.7f, 20, -0.64f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        product->SetPosition({0, c.start, 2});
        WallMove({0, c.swipe});
        ExpectNear(product->position(), {0, c.end, 2});
    }
}

TEST_F(TouchGesturesTest, AMovedWallProductTakesTheFacingOfTheWallUnderIt) {
    SquareRoom();
    Wall({2.05f, 0.5f, 0}, {0.1f, 3, 4.2f});
    engine::Transform* product = Select({1.8f, 0, 0}, 1);
    // An empty swipe is enough to turn the product and bring it onto the wall's face, so facing
    // does not depend on moving.
    gestures().swipe.Raise(Swipe({0, 0}));
    ExpectNear(controller->V_Up(), {1, 0, 0});
    ExpectNear(product->forward(), {1, 0, 0});
    EXPECT_NEAR(product->position().x, 2, 1e-4f);
    const Vector3 onWall = product->position();
    gestures().swipe.Raise(Swipe({0, 100})); // the same facing: it only moves
    ExpectNear(product->position(), onWall + Vector3(0, 0.3f, 0));
}

TEST_F(TouchGesturesTest, AOneFingerSwipeMovesTheSelectionAndRecordsItOnce) {
    engine::Transform* product = Select({0, 0, 0});
    engine::Input::BeginTouch(0, {540, 600});
    Step();
    for (float y = 620; y <= 800; y += 20) {
        engine::Input::MoveTouch(0, {540, y});
        Step();
        EXPECT_TRUE(controller->wangge->activeSelf());
        EXPECT_FALSE(controller->panal_ProductsController->activeSelf());
        EXPECT_FALSE(controller->panel_Menu->activeSelf());
    }
    engine::Input::EndTouch(0);
    Step();
    EXPECT_GT(product->position().z, 0.01f); // up the screen is forward
    EXPECT_FALSE(controller->wangge->activeSelf());
    EXPECT_TRUE(controller->panal_ProductsController->activeSelf());
    EXPECT_TRUE(controller->panel_Menu->activeSelf());
    // Ten moves make a single record, which runs from the place before the swipe to the place at
    // release.
    ASSERT_EQ(Records(), 1u);
    auto* record = LastRecord<MoveProductBehaviour>();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->product.get(), product);
    EXPECT_EQ(record->oldPosition, Vector3::zero());
    EXPECT_EQ(record->newPosition, product->position());
    EXPECT_EQ(controller->speed, 1);
}

TEST_F(TouchGesturesTest, ASwipeEndingOnAProductInAFrameWithoutAFixedStepSelectsNothing) {
    Place({0, 0, 0}); // under the centre
    engine::Input::BeginTouch(0, {540, 700});
    Step();
    for (float y = 760; y <= 960; y += 50) {
        engine::Input::MoveTouch(0, {540, std::min(y, kCentre.y)});
        Step();
    }
    // The last finger's release clears isotherplaying, while the tap test waits for a fixed step.
    // The swipe must therefore be remembered beyond the release, or this would count as a tap on
    // the product.
    engine::Input::EndTouch(0);
    Step(0.01); // no fixed step
    Step(0.01);
    Step();
    EXPECT_EQ(controller->CurrentProduct(), nullptr);
    EXPECT_EQ(Records(), 0u);
}

TEST_F(TouchGesturesTest, ATwistTurnsTheSelectionAndRecordsOneTurnAndItsReleaseSelectsNothing) {
    engine::Transform* product = Select({0, 0, 0});
    // Half a turn brings the second finger, the pointer, to (440, 960), over another product.
    const engine::Ray underRelease = camera->ScreenPointToRay({440, 960, 0});
    engine::Transform* other = Place(underRelease.GetPoint(15));
    engine::Input::BeginTouch(0, {440, 960});
    engine::Input::BeginTouch(1, {640, 960});
    Step();
    EXPECT_FALSE(controller->execute);
    for (float degrees = 30; degrees <= 180; degrees += 30) { // anticlockwise on the screen
        const float a = degrees * 3.14159265f / 180;
        const Vector2 arm{100 * std::cos(a), 100 * std::sin(a)};
        // The fingers stay opposite each other, 100 pixels from the centre, so the gesture twists
        // without pinching or sliding.
        engine::Input::MoveTouch(0, kCentre - arm);
        engine::Input::MoveTouch(1, kCentre + arm);
        Step();
    }
    engine::Input::EndTouch(0);
    engine::Input::EndTouch(1);
    Step(0.01); // no fixed step: the tap test takes the release in the next frame
    Step();
    EXPECT_NEAR(Quaternion::Angle(product->rotation(), Quaternion::identity()), 180, 0.5f);
    EXPECT_EQ(controller->CurrentProduct(), product);
    EXPECT_NE(controller->CurrentProduct(), other);
    EXPECT_TRUE(controller->execute);
    EXPECT_FALSE(controller->hasTwist);
    ASSERT_EQ(Records(), 1u);
    auto* record = LastRecord<RotateBehaviour>();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->oldrot, Quaternion::identity());
    EXPECT_EQ(record->newrot, product->rotation());
    // Proves that the other product could be hit at this point, so the earlier check did not pass
    // merely because nothing was there.
    Tap({440, 960}); // a tap there takes it
    EXPECT_EQ(controller->CurrentProduct(), other);
}

TEST_F(TouchGesturesTest, TheTwistTurnsFloorProductsAboutUpAndWallProductsAboutForward) {
    const struct {
        int productsType;
        Quaternion expected;
    } cases[] = {
        {0, Quaternion::Euler(0, -20, 0)},
        {2, Quaternion::Euler(0, -20, 0)},
        {1, Quaternion::Euler(0, 0, 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.productsType);
        engine::Transform* product = Select({0, 0, 0}, c.productsType);
        gestures().twoFingerTouchStart.Raise(TwoFingers());
        gestures().twist.Raise(TwoFingers(20));
        // The dot product tells the direction of the turn, which an angle would not; the limit
        // allows about half a degree.
        EXPECT_GT(Quaternion::Dot(product->rotation(), c.expected), 0.99999f);
        gestures().twoFingerTouchUp.Raise(TwoFingers());
        gestures().touchUp.Raise(OneFinger(1, 1));
        auto* record = LastRecord<RotateBehaviour>();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->product.get(), product);
        controller->SetCurrentProduct(nullptr);
    }
    EXPECT_EQ(Records(), 3u);
}

TEST_F(TouchGesturesTest, TheTwoFingerSwipeLiftsOneCentimetrePerHalfPixelAndRecordsOnce) {
    engine::Transform* product = Select({0, 0, 0});
    gestures().twoFingerTouchStart.Raise(TwoFingers());
    // Small rises add up: 0.2 three times makes 0.6 and one more centimetre. The excess is then
    // dropped, because with 0.1 carried over, -0.5 would not lower the product. One event changes
    // the height by at most one centimetre, so a rise of 3 gives 3 and not 8.
    const struct {
        float rise;
        int high;
    } steps[] = {{0.5f, 1}, {0.5f, 2}, {0.2f, 2}, {0.2f, 2}, {0.2f, 3}, {-0.5f, 2}, {3, 3}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.rise);
        gestures().twoFingerSwipe.Raise(TwoFingers(0, step.rise));
        EXPECT_EQ(RecordOf(product).High, step.high);
    }
    EXPECT_NEAR(product->position().y, 0.03f, 1e-5f); // 3 cm above the floor at y 0
    gestures().twoFingerTouchUp.Raise(TwoFingers());
    ASSERT_EQ(Records(), 1u);
    auto* record = LastRecord<HighChangedBehaviour>();
    ASSERT_NE(record, nullptr);
    // Despite their names these hold High in centimetres, not places in the scene.
    EXPECT_EQ(record->oldPosition, 0);
    EXPECT_EQ(record->newPosition, 3);
    gestures().touchUp.Raise(OneFinger(1, 1)); // the gesture is over
    gestures().twoFingerTouchUp.Raise(TwoFingers());
    EXPECT_EQ(Records(), 1u);
}

TEST_F(TouchGesturesTest, ATwistAndALiftInOneGestureMakeTwoRecordsAndNoneForALoadingProduct) {
    Select({0, 0, 0});
    gestures().twoFingerTouchStart.Raise(TwoFingers());
    gestures().twist.Raise(TwoFingers(15));
    gestures().twoFingerSwipe.Raise(TwoFingers(0, 1));
    gestures().twoFingerTouchUp.Raise(TwoFingers());
    ASSERT_EQ(Records(), 2u);
    // The turn is recorded before the lift, whichever undo steps follow rely on that order.
    EXPECT_NE(dynamic_cast<RotateBehaviour*>(history->revocationBehaviours[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<HighChangedBehaviour*>(history->revocationBehaviours[1].get()), nullptr);
    gestures().touchUp.Raise(OneFinger(1, 1));

    controller->SetCurrentProduct(nullptr);
    engine::Transform* loading = Select({2, 0, 0}, 0, Quaternion::identity(), true);
    gestures().twoFingerTouchStart.Raise(TwoFingers());
    gestures().twist.Raise(TwoFingers(15));
    gestures().twoFingerSwipe.Raise(TwoFingers(0, 1));
    gestures().twoFingerTouchUp.Raise(TwoFingers());
    EXPECT_EQ(RecordOf(loading).High, 1); // edited all the same
    EXPECT_EQ(Records(), 2u);
}

TEST_F(TouchGesturesTest, TheTwoFingerReleaseGivesTheTouchesBackToWhoeverHeldThemBefore) {
    Select({0, 0, 0});
    for (bool before : {true, false}) {
        SCOPED_TRACE(before);
        // The value is saved when the second finger lands and put back on release. Simply setting
        // true would let taps through under a dialog that is still open.
        controller->execute = before; // false: a dialog or the ring holds the touches
        gestures().twoFingerTouchStart.Raise(TwoFingers());
        EXPECT_FALSE(controller->execute);
        gestures().twoFingerSwipeStart.Raise(TwoFingers());
        // Once a two-finger swipe has begun, twisting is off until the release, so a lift does not
        // also turn the product.
        EXPECT_FALSE(gestures().twistEnabled());
        gestures().twoFingerTouchUp.Raise(TwoFingers());
        EXPECT_EQ(controller->execute, before);
        EXPECT_TRUE(gestures().twistEnabled());
    }
}

TEST_F(TouchGesturesTest, GesturesThatBeginOverTheUIMoveNothingAndRecordNothing) {
    engine::Transform* product = Select({0, 0, 0});
    engine::SceneObject* button = UiElementAt(kCentre);
    engine::Input::BeginTouch(0, kCentre);
    Step();
    // Only the start is over the button, which is gone before the swipe moves on. The gesture must
    // keep what was found at its start; asking again at each move would let the product go.
    gestures().swipeStart.Raise(Swipe({0, 20}));
    engine::Destroy(button);
    Step();
    gestures().swipe.Raise(Swipe({0, 100}));
    gestures().swipeEnd.Raise(Swipe({0, 120}));
    ExpectNear(product->position(), Vector3::zero());
    EXPECT_EQ(Records(), 0u);
    EXPECT_FALSE(controller->swipewithUI); // the next swipe starts afresh
}

} // namespace
} // namespace app::editing_test
