#include "editing/ShowHighController.h"

#include "editing/HighControllerSlider.h"
#include "editing/RotController.h"
#include "engine/render/LineRenderer.h"
#include "tests/editing/EditingFixture.h"

namespace app::editing_test {
namespace {

// Scene scale 2 over a floor at y 0.5; products are 800 mm high, so a ceiling product's bottom lies
// 1.6 below its pivot.
class ShowHighControllerTest : public EditingTest {
  protected:
    static constexpr float kScale = 2;
    static constexpr float kFloorY = 0.5f;

    ShowHighControllerTest() {
        scene->scale = kScale;
        scene->pointers = {{0, kFloorY, 0}, {6, kFloorY, 0}, {6, kFloorY, 6}, {0, kFloorY, 6}};
    }

    static ShowHighController* Marker() { return ShowHighController::Instance(); }
    static RotController* Ring() { return RotController::Instance(); }
    static engine::LineRenderer* Line() { return Marker()->GetComponent<engine::LineRenderer>(); }
    static bool InnerRingShown() { return Marker()->gameObject()->Find("neiquan")->activeSelf(); }
};

TEST_F(ShowHighControllerTest, IsMadeOnceAndScaledByTheSceneScale) {
    ShowHighController* marker = Marker();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(Marker(), marker);
    EXPECT_EQ(marker->transform()->localScale, engine::Vector3(kScale, kScale, kScale));
    EXPECT_EQ(marker->gameObject()->layer, engine::LayerMask::NameToLayer("Gizmo"));
    ASSERT_NE(Line(), nullptr);
    EXPECT_NE(Line()->sharedMaterial()->GetTexture("_MainTex"), nullptr); // the dashes
}

// The mark stands on the floor under the product; above 5 cm the inner ring and the dashed line up
// to the product's bottom show, one dash per line width.
TEST_F(ShowHighControllerTest, TheLineAndInnerRingShowAboveFiveCentimetres) {
    const struct {
        int productsType;
        int high;
        bool lifted;
        float belowPivot;
    } cases[] = {
        {0, 5, false, 0}, {0, 6, true, 0}, {2, 5, false, 1.6f}, {2, 6, true, 1.6f}, {2, 250, true, 1.6f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.productsType << ", High " << c.high);
        engine::Transform* product = Place({1, 3, 2}, c.productsType);
        RecordOf(product).High = c.high;
        controller->SetCurrentProduct(product);
        ASSERT_TRUE(Marker()->gameObject()->activeSelf());
        const engine::Vector3 mark(1, kFloorY + 0.01f, 2);
        EXPECT_EQ(Marker()->transform()->position(), mark);
        EXPECT_EQ(Line()->enabled(), c.lifted);
        EXPECT_EQ(InnerRingShown(), c.lifted);
        const engine::Vector3 bottom(1, 3 - c.belowPivot, 2);
        EXPECT_EQ(Ring()->transform()->position(), bottom);
        if (c.lifted) {
            ASSERT_EQ(Line()->positionCount(), 2);
            EXPECT_EQ(Line()->GetPosition(0), mark);
            EXPECT_EQ(Line()->GetPosition(1), bottom);
            EXPECT_FLOAT_EQ(Line()->widthMultiplier, kScale * 0.08f);
            const float length = engine::Vector3::Distance(mark, product->position());
            EXPECT_FLOAT_EQ(Line()->material()->GetTextureScale("_MainTex").x, length / (kScale * 0.08f));
            EXPECT_FLOAT_EQ(Line()->material()->GetTextureScale("_MainTex").y, 1);
        }
        controller->SetCurrentProduct(nullptr);
        engine::Destroy(product->gameObject());
        Step();
    }
}

// The height function moves the selection and both gizmos follow; a product lifted while another
// is selected leaves them where they are.
TEST_F(ShowHighControllerTest, BothGizmosFollowTheSelectionWhenItIsLifted) {
    engine::Transform* product = Place({1, kFloorY, 2});
    engine::Transform* other = Place({4, kFloorY, 4});
    controller->SetCurrentProduct(product);
    EXPECT_FALSE(Line()->enabled());
    controller->highControllerSlider->SetSliderValue(40);
    const engine::Vector3 lifted(1, kFloorY + 0.8f, 2);
    EXPECT_EQ(product->position(), lifted);
    EXPECT_TRUE(Line()->enabled());
    EXPECT_TRUE(InnerRingShown());
    EXPECT_EQ(Line()->GetPosition(1), lifted);
    EXPECT_EQ(Ring()->transform()->position(), lifted);

    // Moved by a gesture, the product takes the marker along when told.
    product->SetPosition({2, kFloorY + 0.8f, 3});
    Marker()->ExecuteFollowFunction();
    EXPECT_EQ(Marker()->transform()->position(), engine::Vector3(2, kFloorY + 0.01f, 3));

    controller->LiftProduct(*other, 100);
    EXPECT_EQ(Line()->GetPosition(1), engine::Vector3(2, kFloorY + 0.8f, 3));
    EXPECT_EQ(Ring()->transform()->position(), lifted); // placed again only when told

    controller->LiftProduct(*product, 0);
    EXPECT_FALSE(Line()->enabled());
    EXPECT_FALSE(InnerRingShown());
    EXPECT_EQ(Ring()->transform()->position(), engine::Vector3(2, kFloorY, 3));
}

// Floor and ceiling products show both gizmos; a wall product and none hide them, and the ring's
// target is the selection whatever it is; another placement type keeps what was shown.
TEST_F(ShowHighControllerTest, TheSelectionsKindShowsOrHidesBothGizmos) {
    engine::Transform* floor = Place({1, kFloorY, 1});
    engine::Transform* ceiling = Place({2, 3, 2}, 2);
    engine::Transform* wall = Place({3, 1, 5.9f}, 1);
    engine::Transform* other = Place({4, 1, 4}, 3);
    const struct {
        engine::Transform* selection;
        bool shown;
    } cases[] = {{floor, true},   {wall, false}, {other, false},
                 {ceiling, true}, {other, true}, {nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selection ? c.selection->gameObject()->name : "none");
        controller->SetCurrentProduct(c.selection);
        EXPECT_EQ(Ring()->target.get(), c.selection);
        EXPECT_EQ(Ring()->gameObject()->activeSelf(), c.shown);
        EXPECT_EQ(Marker()->gameObject()->activeSelf(), c.shown);
    }
}

} // namespace
} // namespace app::editing_test
