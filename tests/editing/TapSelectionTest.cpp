/*
 * Checks how a tap picks a product among those under the finger, and which selection changes reach
 * the history. Products are placed on the camera's ray, Tap presses and releases there, and the
 * controller's current product is compared with the record count and the last SelectBehaviour. The
 * later cases cover taps that must select nothing, a loading product, and a release that arrives
 * before the next fixed step. Record counts are absolute, so each test relies on starting with an
 * empty history.
 */
#include "editing/RevocationBehaviour.h"
#include "tests/editing/EditingFixture.h"

#include <functional>
#include <vector>

namespace app::editing_test {
namespace {

class TapSelectionTest : public EditingTest {
  protected:
    // Three products stacked along the centre ray, nearest first.
    void Stack() {
        for (float z : {0.0f, 2.0f, 4.0f})
            stack.push_back(Place({0, 0, z}));
    }

    std::vector<engine::Transform*> stack;
};

TEST_F(TapSelectionTest, RepeatedTapsCycleThroughTheStackAndRecordEachChange) {
    Stack();
    // The fourth tap wraps round from the farthest product to the nearest.
    const engine::Transform* expected[] = {stack[0], stack[1], stack[2], stack[0]};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE("tap " + std::to_string(i));
        engine::Transform* before = controller->CurrentProduct();
        Tap(kCentre);
        EXPECT_EQ(controller->CurrentProduct(), expected[i]);
        ASSERT_EQ(Records(), i + 1);
        auto* record = LastRecord<SelectBehaviour>();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->oldProduct.get(), before);
        EXPECT_EQ(record->newProduct.get(), expected[i]);
    }
}

TEST_F(TapSelectionTest, ADifferentNumberOfHitsStartsAgainAtTheNearest) {
    Stack();
    engine::Transform* near = Place({3, 0, 0});
    Place({3, 0, 2});
    // The ray through the screen point of (3, 0, 0) also passes (3, 0, 2).
    const engine::Vector3 aside = camera->WorldToScreenPoint({3, 0, 0});
    // Two taps reach stack[1]. The ray aside has two hits instead of three, so the cycle restarts
    // at its nearest, and returning to the three hits restarts it again: stack[0], not stack[2].
    Tap(kCentre);
    Tap(kCentre);
    EXPECT_EQ(controller->CurrentProduct(), stack[1]);
    Tap({aside.x, aside.y});
    EXPECT_EQ(controller->CurrentProduct(), near);
    Tap(kCentre);
    EXPECT_EQ(controller->CurrentProduct(), stack[0]);
}

TEST_F(TapSelectionTest, TheOnlyHitWhenSelectedChangesNothing) {
    engine::Transform* only = Place({0, 0, 0});
    Tap(kCentre);
    ASSERT_EQ(controller->CurrentProduct(), only);
    // Counted only from here on, since the first tap rightly raised the callback and made the
    // single record.
    int raised = 0;
    controller->callback_currentProduct.Add([&](engine::Transform*) { ++raised; });
    Tap(kCentre);
    EXPECT_EQ(controller->CurrentProduct(), only);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(Records(), 1u);
}

TEST_F(TapSelectionTest, TapsThatOthersOwnSelectNothing) {
    Stack();
    auto gizmo = [](float z) {
        engine::SceneObject* ring = engine::SceneObject::Create("ring");
        ring->layer = kGizmoLayer;
        ring->transform()->SetPosition({0, 0, z});
        ring->AddComponent<engine::BoxCollider>();
        return ring;
    };
    // Each returns what blocks the tap, removed after its case.
    const struct {
        const char* what;
        std::function<engine::SceneObject*()> arrange;
    } cases[] = {
        {"a gizmo in front", [&] { return gizmo(-3); }},
        {"a gizmo behind", [&] { return gizmo(8); }}, // any gizmo on the ray owns the tap
        {"the pointer over the UI", [&] { return UiElementAt(kCentre); }},
        {"taps paused",
         [&] {
             controller->execute = false;
             return nullptr;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::SceneObject* blocker = c.arrange();
        Tap(kCentre);
        EXPECT_EQ(controller->CurrentProduct(), nullptr);
        EXPECT_EQ(Records(), 0u);
        // Undoes the paused case, which has no blocker to destroy; without this the tap would stay
        // blocked for any case added after it.
        controller->execute = true;
        if (blocker) engine::Destroy(blocker);
        Step();
    }
}

TEST_F(TapSelectionTest, ASwipeOrPinchOrMoveInTheSameTouchSelectsNothing) {
    Stack();
    for (bool* flag : {&controller->isotherplaying, &controller->ismove}) {
        engine::Input::BeginTouch(0, kCentre);
        Step();
        *flag = true; // a gesture began during the touch
        engine::Input::EndTouch(0);
        Step();
        EXPECT_EQ(controller->CurrentProduct(), nullptr);
        // Only this flag is cleared by hand. ismove is still set after the second round, so the
        // tap below also shows that a new press clears it.
        controller->isotherplaying = false;
    }
    // The next press starts afresh.
    Tap(kCentre);
    EXPECT_EQ(controller->CurrentProduct(), stack[0]);
}

TEST_F(TapSelectionTest, ALoadingCandidateIsSelectedWithoutARecord) {
    engine::Transform* loading = Place({0, 0, 0}, 0, true);
    Tap(kCentre);
    EXPECT_EQ(controller->CurrentProduct(), loading);
    EXPECT_EQ(Records(), 0u);
}

TEST_F(TapSelectionTest, AReleaseInAFrameWithoutAFixedStepIsTakenByTheNext) {
    engine::Transform* product = Place({0, 0, 0});
    Tap(kCentre, 1, 0.01); // this frame has no fixed step
    EXPECT_EQ(controller->CurrentProduct(), nullptr);
    // The release has to be remembered across frames until a fixed step comes, which this second
    // short frame brings.
    Step(0.01);
    EXPECT_EQ(controller->CurrentProduct(), product);
    EXPECT_EQ(Records(), 1u);
    // Taken once: further steps change nothing.
    Step();
    Step();
    EXPECT_EQ(Records(), 1u);
}

TEST_F(TapSelectionTest, APointOffThePictureHitsNothing) {
    // The camera draws into a texture shown in the middle half of the screen.
    camera->targetTexture = std::make_shared<engine::RenderTexture>(1080, 1920);
    // Half the height around y 960 makes the picture span y 480 to 1440, so the tap at y 100 falls
    // below it.
    scene->screen_Change_height = 0.5f;
    scene->center_Larger = {540, 960};
    // A product where the ray through the texture pixel (-1000, -1000) would pass.
    const engine::Ray offPicture = camera->ScreenPointToRay({-1000, -1000, 0});
    // Catches a point off the picture being turned into such a pixel and cast all the same, which
    // would hit this product.
    Place(offPicture.origin + offPicture.direction * 10);
    Tap({540, 100});
    EXPECT_EQ(controller->CurrentProduct(), nullptr);
}

} // namespace
} // namespace app::editing_test
