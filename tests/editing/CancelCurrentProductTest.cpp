/*
 * A press on the background is driven through the pointer handlers to see when it drops the
 * selected product: a short, still press released beside the products does, while a long press, a
 * moved finger or a release over a product keeps it.
 */
#include "editing/CancelCurrentProduct.h"

#include "tests/editing/EditingFixture.h"

namespace app::editing_test {
namespace {

class CancelCurrentProductTest : public EditingTest {
  protected:
    CancelCurrentProductTest() {
        cancel = engine::SceneObject::Create("background")->AddComponent<CancelCurrentProduct>();
        cancel->productsController = controller;
        cancel->objectLayer = engine::LayerMask(1);
        product = Place({0, 0, 0});
        controller->SetCurrentProduct(product);
    }

    void Release(engine::Vector2 at) {
        // Both positions are the same, so the event itself shows no movement; the moved finger in
        // the table is visible through Input alone.
        engine::PointerEventData data;
        data.position = data.pressPosition = at;
        cancel->OnPointerUp(data);
    }

    CancelCurrentProduct* cancel = nullptr;
    engine::Transform* product = nullptr;
};

TEST_F(CancelCurrentProductTest, AShortPressBesideTheProductsDeselectsWithoutARecord) {
    cancel->OnPointerDown({});
    Step();
    Release({100, 100});
    EXPECT_EQ(controller->CurrentProduct(), nullptr);
    EXPECT_EQ(Records(), 0u);
}

TEST_F(CancelCurrentProductTest, LongPressesMovesAndProductsKeepTheSelection) {
    const struct {
        const char* what;
        std::function<void()> press;
        engine::Vector2 release;
    } cases[] = {
        {"long press", [&] { harness.Advance(0.6); }, {100, 100}},
        {"one finger moved",
         [&] {
             engine::Input::BeginTouch(0, {100, 100});
             Step();
             engine::Input::MoveTouch(0, {120, 100});
             Step();
         },
         {120, 100}},
        {"released over a product", [] {}, kCentre},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cancel->OnPointerDown({});
        c.press();
        Release(c.release);
        EXPECT_EQ(controller->CurrentProduct(), product);
        // The second row leaves its finger down, and that touch must not reach the third.
        engine::Input::Reset();
    }
}

} // namespace
} // namespace app::editing_test
