/*
 * Tests ProductsController, whose SetCurrentProduct is the one way these tests change the
 * selection. The first fixture builds a bare controller and checks the selection state, the event
 * and the removal of bad models. The second builds on the shared editing scene and checks what
 * follows from a selection: the edit panel, the height slider, the gizmos, the footprint and the
 * product's placement. Expected lengths are worked out from record values in millimetres or
 * centimetres, multiplied by the scene's scale and, where it matters, by the product's own
 * percentage.
 */
#include "editing/ProductsController.h"

#include "editing/BrightnessUnit.h"
#include "editing/EditingTemplates.h"
#include "editing/HighControllerSlider.h"
#include "editing/ProductHighlightingController.h"
#include "editing/ProductsInfo.h"
#include "editing/RotController.h"
#include "editing/ShowHighController.h"
#include "engine/physics/Rigidbody.h"
#include "tests/editing/EditingFixture.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace app {
namespace {

// Uses only a controller and hand-made products, without the editing scene, so selection is tested
// apart from panels and gizmos.
class ProductsControllerTest : public testing::Test {
  protected:
    void SetUp() override {
        // Templates are registered before the controller is created, so that they are there when
        // it needs them.
        RegisterEditingTemplates();
        controller = engine::SceneObject::Create("ProductsController")->AddComponent<ProductsController>();
        // Each event is both checked as it is raised and recorded, so tests can count events and
        // see the order of their values.
        controller->callback_currentProduct.Add([this](engine::Transform* product) {
            EXPECT_EQ(controller->CurrentProduct(), product); // listeners see the new selection
            raised.push_back(product);
        });
    }

    // A placed product as the model assembly makes it: named by its uid, kinematic, no outline.
    engine::Transform* Place(bool badModel = false) {
        auto record = std::make_shared<ProductItemData>();
        record->uid = ProductItemData::NextUid();
        engine::SceneObject* object = engine::SceneObject::Create(std::to_string(record->uid));
        auto* info = object->AddComponent<ProductsInfo>();
        info->productItemData = record;
        info->badModel = badModel;
        object->AddComponent<ProductHighlightingController>();
        object->AddComponent<engine::Rigidbody>()->isKinematic = true;
        // Products have to be entered in this list by hand here; the removal of a bad model is
        // checked against it.
        controller->products.emplace_back(object->transform());
        return object->transform();
    }

    static bool Kinematic(engine::Transform* product) {
        return product->GetComponent<engine::Rigidbody>()->isKinematic;
    }
    // Reads the steady outline, the one selection switches on, and not the flashing one.
    static bool Outlined(engine::Transform* product) {
        return product->GetComponent<ProductHighlightingController>()->ho()->constant;
    }

    test::Harness harness;
    ProductsController* controller = nullptr;
    std::vector<engine::Transform*> raised;
};

TEST_F(ProductsControllerTest, EachAssignmentMovesSelectionStateAndRaisesTheEvent) {
    engine::Transform* a = Place();
    engine::Transform* b = Place();
    EXPECT_EQ(ProductsController::Instance(), controller);

    // One assignment and the value expected in beforeProduct after it. Selecting b while b is
    // selected makes b its own predecessor, and a second null leaves null there.
    struct Step {
        engine::Transform* value;
        engine::Transform* before;
    };
    // Switching directly, reselecting the same product, and deselecting twice.
    const Step steps[] = {{a, nullptr}, {b, a}, {b, b}, {nullptr, b}, {nullptr, nullptr}, {a, nullptr}};
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        // Set to true before every step, so each assignment, even one that repeats the value, has
        // to clear it.
        controller->adsorb = true;
        controller->SetCurrentProduct(steps[i].value);
        EXPECT_EQ(controller->CurrentProduct(), steps[i].value);
        EXPECT_EQ(controller->beforeProduct.get(), steps[i].before);
        EXPECT_FALSE(controller->adsorb);
        // The event count grows with every step, which shows that an unchanged selection raises
        // the event too.
        ASSERT_EQ(raised.size(), i + 1);
        EXPECT_EQ(raised.back(), steps[i].value);
        for (engine::Transform* product : {a, b}) {
            const bool selected = product == steps[i].value;
            EXPECT_EQ(Kinematic(product), !selected);
            EXPECT_EQ(Outlined(product), selected);
        }
    }
    EXPECT_EQ(a->GetComponent<ProductHighlightingController>()->ho()->constantColor, engine::Color::cyan());
}

TEST_F(ProductsControllerTest, BadModelGoesWhenLeftAndLeavesTheList) {
    engine::Transform* bad = Place(true);
    engine::Transform* good = Place();
    controller->SetCurrentProduct(bad);
    // Reselecting passes through the same path as leaving, so this makes sure a bad model is not
    // removed while it stays selected.
    controller->SetCurrentProduct(bad); // still selected: stays
    harness.Frame();
    ASSERT_TRUE(engine::Ref<engine::Transform>(bad));

    controller->SetCurrentProduct(good);
    // Destruction takes effect with the frame, so the checks come after it.
    harness.Frame();
    EXPECT_EQ(controller->CurrentProduct(), good);
    // The bad product was the one selected before, but its object is gone, so the reference reads
    // as empty.
    EXPECT_FALSE(controller->beforeProduct);
    ASSERT_EQ(controller->products.size(), 1u);
    EXPECT_EQ(controller->products[0].get(), good);

    // A good product is only deselected.
    controller->SetCurrentProduct(nullptr);
    harness.Frame();
    EXPECT_EQ(controller->products.size(), 1u);
}

TEST_F(ProductsControllerTest, InstanceEndsWithItsController) {
    // The frame completes the destruction; after that Instance must give null and not a pointer to
    // the dead controller.
    engine::Destroy(controller->gameObject());
    harness.Frame();
    EXPECT_EQ(ProductsController::Instance(), nullptr);
}

// A model unit as the model build makes one: it takes the product's brightness.
class BrightnessProbe : public engine::Component, public BrightnessUnit {
  public:
    // Starts outside the range 0 to 100, so a probe that was never reached cannot pass for one
    // that got 0.
    int got = -1;
    void SetBrightness(std::int32_t scale) override { got = scale; }
};

class CurrentProductTest : public editing_test::EditingTest {
  protected:
    // The menu starts hidden and its flag false, so a test can tell that selecting a product is
    // what shows them.
    CurrentProductTest() {
        controller->button_CustomMade =
            engine::SceneObject::Create("button_CustomMade")->AddComponent<engine::Button>();
        controller->panel_Menu->SetActive(false);
        clickToCancel->menu_show = false;
    }

    // Null until a selection has made the slider, so tests select a floor product before using it.
    HighControllerSlider* Slider() const { return controller->highControllerSlider.get(); }
};

TEST_F(CurrentProductTest, SelectingAFloorProductShowsItsPanelSliderGizmosAndMenus) {
    engine::Transform* product = Place({1, 0.5f, 2});
    RecordOf(product).High = 50;
    std::vector<engine::Transform*> raised;
    controller->callback_currentProduct.Add([&](engine::Transform* p) { raised.push_back(p); });

    controller->SetCurrentProduct(product);
    EXPECT_EQ(raised, std::vector<engine::Transform*>{product});
    EXPECT_FALSE(product->GetComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_TRUE(product->GetComponent<ProductHighlightingController>()->ho()->constant);
    EXPECT_TRUE(RotController::Instance()->gameObject()->activeSelf());
    EXPECT_TRUE(ShowHighController::Instance()->gameObject()->activeSelf());
    // The slider, made once under the edit panel, bounded by the room height left above the product.
    ASSERT_NE(Slider(), nullptr);
    EXPECT_EQ(Slider()->transform()->parent(), controller->panal_ProductsController->transform());
    EXPECT_TRUE(Slider()->gameObject()->activeSelf());
    // The upper limit in centimetres, held by the component; the slider widget below keeps its own
    // range of 0 to 100.
    EXPECT_EQ(Slider()->maxValue, 220);
    EXPECT_EQ(Slider()->text_high->text, "50cm");
    EXPECT_EQ(Slider()->slider->minValue(), 0);
    EXPECT_EQ(Slider()->slider->maxValue(), 100);
    EXPECT_EQ(controller->type, 0);
    EXPECT_EQ(controller->CurrentProduct_Size(), RecordOf(product).Size);
    EXPECT_TRUE(controller->button_CustomMade->gameObject()->activeSelf()); // an "spu" product
    EXPECT_TRUE(controller->panal_ProductsController->activeSelf());
    EXPECT_EQ(controller->Button_Showbuttons.get(), showbuttons);
    EXPECT_FALSE(showbuttons->activeSelf());
    EXPECT_TRUE(controller->panel_Menu->activeSelf());
    EXPECT_TRUE(clickToCancel->menu_show);
    EXPECT_EQ(controller->oop, product->position());

    // The slider's press pauses taps and moves; its release allows them again.
    Slider()->pointdownAction.Raise();
    EXPECT_FALSE(controller->execute);
    Slider()->pointupAction.Raise();
    EXPECT_TRUE(controller->execute);
    // Its value lifts the selection.
    Slider()->SetSliderValue(120);
    EXPECT_EQ(RecordOf(product).High, 120);
    EXPECT_FLOAT_EQ(product->position().y, 1.2f);
}

TEST_F(CurrentProductTest, AWallProductHidesTheSliderAndBothGizmos) {
    engine::Transform* floor = Place({0, 0, 0});
    engine::Transform* wall = Place({0, 1, 3}, 1);
    RecordOf(wall).type = "sku";
    // The floor product comes first so that the slider exists and the gizmos are showing; hiding
    // them for the wall product is then a real change.
    controller->SetCurrentProduct(floor);
    controller->SetCurrentProduct(wall);
    EXPECT_FALSE(Slider()->gameObject()->activeSelf());
    EXPECT_FALSE(RotController::Instance()->gameObject()->activeSelf());
    EXPECT_FALSE(ShowHighController::Instance()->gameObject()->activeSelf());
    EXPECT_FALSE(controller->button_CustomMade->gameObject()->activeSelf());
    EXPECT_EQ(controller->type, 1);
    // The hidden slider moves nothing.
    const engine::Vector3 before = wall->position();
    // The slider still refers to the controller, so a value set while it is hidden must not reach
    // the wall product or its record.
    Slider()->SetSliderValue(40);
    EXPECT_EQ(wall->position(), before);
    EXPECT_EQ(RecordOf(wall).High, 0);
}

TEST_F(CurrentProductTest, SelectingNoneHidesTheEditPanelAndStillRaises) {
    std::vector<engine::Transform*> raised;
    controller->callback_currentProduct.Add([&](engine::Transform* p) { raised.push_back(p); });
    // Clearing an empty selection still raises the event with null, and it leaves the hidden menu
    // as it was.
    controller->SetCurrentProduct(nullptr); // nothing was selected
    EXPECT_EQ(raised, std::vector<engine::Transform*>{nullptr});
    EXPECT_FALSE(controller->panal_ProductsController->activeSelf());
    EXPECT_FALSE(controller->panel_Menu->activeSelf()); // menus untouched
    EXPECT_FALSE(RotController::Instance()->gameObject()->activeSelf());

    engine::Transform* ceiling = Place({0, 2, 0}, 2);
    controller->SetCurrentProduct(ceiling);
    controller->SetCurrentProduct(nullptr);
    EXPECT_FALSE(controller->panal_ProductsController->activeSelf());
    EXPECT_FALSE(ShowHighController::Instance()->gameObject()->activeSelf());
    // Only a new product changes the placement type; after deselecting, it is still that of the
    // ceiling product.
    EXPECT_EQ(controller->type, 2); // kept
    EXPECT_EQ(raised.back(), nullptr);
}

TEST_F(CurrentProductTest, SliderMaximumFollowsTheRoomWhenSnapping) {
    // With snapping on, the maximum is the room height in centimetres without the scene's scale,
    // less the product's height. For the third row 6 / 2 is 3 m, and 300 - 80 gives 220; at half
    // scale the product takes 40, which leaves 260. A product of 350 cm would give -50 and is held
    // at 0. With snapping off it is a fixed 500.
    struct Case {
        const char* what;
        bool snapping;
        float roomHigh, scale, productMm;
        int scalePercent;
        int maximum;
    };
    const Case cases[] = {
        {"snapping off", false, 3, 1, 800, 100, 500},
        {"3 m room, 80 cm product", true, 3, 1, 800, 100, 220},
        {"scene scale 2", true, 6, 2, 800, 100, 220},
        {"product at half scale", true, 3, 1, 800, 50, 260},
        {"product taller than the room", true, 3, 1, 3500, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        controller->use_Adsorb = c.snapping;
        scene->high = c.roomHigh;
        scene->scale = c.scale;
        engine::Transform* product = Place({0, 0, 0});
        RecordOf(product).Size.z = c.productMm;
        RecordOf(product).Scale = c.scalePercent;
        controller->SetCurrentProduct(product);
        EXPECT_EQ(Slider()->maxValue, c.maximum);
        EXPECT_GE(Slider()->maxValue, Slider()->minValue);
        controller->SetCurrentProduct(nullptr);
    }
}

// Size holds millimetres, with y as the depth and z as the height. Scene scale 2 and product scale
// 50 percent cancel out, so the corners are half sizes in metres: 1 by 0.5 on floor and ceiling, 1
// by 0.25 upright on a wall. An unknown type such as 7 collapses to four zero corners.
TEST_F(CurrentProductTest, FootprintByPlacementType) {
    const engine::Vector3 size{2000, 1000, 500};
    struct Case {
        int type;
        std::vector<engine::Vector3> corners;
    };
    const Case cases[] = {
        {0, {{1, 0, 0.5f}, {1, 0, -0.5f}, {-1, 0, -0.5f}, {-1, 0, 0.5f}}},
        {2, {{1, 0, 0.5f}, {1, 0, -0.5f}, {-1, 0, -0.5f}, {-1, 0, 0.5f}}},
        {1, {{1, 0.25f, 0}, {1, -0.25f, 0}, {-1, -0.25f, 0}, {-1, 0.25f, 0}}},
        {7, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
    };
    scene->scale = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        engine::Transform* product = Place({0, 0, 0}, c.type);
        RecordOf(product).Scale = 50;
        controller->SetCurrentProduct(product);
        controller->SetCurrentProduct_Size(size);
        EXPECT_EQ(controller->CurrentProduct_Size(), size);
        EXPECT_EQ(controller->product_points, c.corners);
        if (c.type == 0) {
            // Half the depth, 0.5, plus a margin of 0.05, times scene scale 2 and product scale
            // 0.5, gives 0.55.
            EXPECT_FLOAT_EQ(controller->product_BackToCenterSize, (0.5f + 0.05f) * 2 * 0.5f);
        }
    }
}

TEST_F(CurrentProductTest, BrightnessFollowsEachBaseAndClamps) {
    // curBrightness belongs to curScale, so a factor equal to curScale changes nothing. Raising
    // the factor from 1 to 1.5 adds 15 and takes 10 to 25; lowering it to 0.5 would fall below
    // zero and is held at 0, and a factor of 3 is held at 100.
    struct Case {
        int curBrightness;
        float curScale;
        float factor;
        int expected;
    };
    const Case cases[] = {
        {10, 1, 1, 10}, {40, 0.5f, 0.5f, 40}, {70, 1, 3, 100}, {10, 1, 0.5f, 0}, {10, 1, 1.5f, 25}};
    std::vector<engine::Transform*> placed;
    std::vector<BrightnessProbe*> units;
    for (const Case& c : cases) {
        engine::Transform* product = Place({0, 0, 0});
        RecordOf(product).curBrightness = c.curBrightness;
        RecordOf(product).curbrightnessScale = c.curScale;
        // The probe sits two levels below the product, so the brightness has to reach nested units
        // and not just direct children.
        units.push_back(Child(Child(product->gameObject(), "unit"), "deep")->AddComponent<BrightnessProbe>());
        placed.push_back(product);
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        // Each call changes all placed products, but only the one whose case it is gets checked.
        // The earlier calls must not matter, because the result is worked out from the stored
        // base.
        controller->SetAllBrightness(cases[i].factor);
        EXPECT_EQ(RecordOf(placed[i]).Brightness, cases[i].expected);
        EXPECT_EQ(units[i]->got, cases[i].expected);
    }
    controller->AllBrightness(1);
    EXPECT_EQ(controller->AllBrightness(), 1);
    // This product was held at 100 by the factor of 3; getting 70 back shows that clamping did not
    // alter its base.
    EXPECT_EQ(RecordOf(placed[2]).Brightness, 70);
    EXPECT_EQ(Records(), 0u);
}

TEST_F(CurrentProductTest, LiftingPlacesTheBottomAboveTheFloor) {
    scene->scale = 2;
    // The floor lies at y 0.5, so heights have to be counted from the room's corners and not from
    // zero.
    scene->pointers = {{0, 0.5f, 0}, {4, 0.5f, 0}, {4, 0.5f, 4}};
    engine::Transform* floor = Place({1, 9, 1});
    engine::Transform* ceiling = Place({2, 9, 2}, 2);
    controller->LiftProduct(*floor, 30);
    controller->LiftProduct(*ceiling, 150);
    // 30 cm at scene scale 2 is 0.6 above the floor. The starting y of 9 plays no part.
    EXPECT_EQ(floor->position(), engine::Vector3(1, 0.5f + 0.6f, 1));
    // 150 cm at scale 2 gives 3. The further 1.6 is a product height of 80 cm at the same scale,
    // since a ceiling product's position is at its top.
    EXPECT_FLOAT_EQ(ceiling->position().y, 0.5f + 1.6f + 3);
    EXPECT_EQ(RecordOf(floor).High, 30);
    EXPECT_EQ(RecordOf(ceiling).High, 150);
}

TEST_F(CurrentProductTest, NewFacingTurnsTheSelection) {
    engine::Transform* wall = Place({0, 0, 0}, 1);
    controller->SetCurrentProduct(wall);
    controller->SetV_Up(engine::Vector3::right());
    // Compares the length of the difference, because the rotation leaves small rounding errors in
    // the direction.
    EXPECT_NEAR((wall->forward() - engine::Vector3::right()).magnitude(), 0, 1e-5f);
    // The same facing again leaves a turned product as it is.
    wall->SetRotation(engine::Quaternion::identity());
    // If an unchanged facing were applied again, it would undo the rotation set by hand just
    // above.
    controller->SetV_Up(engine::Vector3::right());
    EXPECT_EQ(wall->rotation(), engine::Quaternion::identity());
}

TEST(ProductsControllerOutlineTest, TheRoomOutlineIsBuiltWhenCreated) {
    test::Harness harness;
    // The room's corners have to be set before the controller is added, because it builds the wall
    // lines as it is created. That is also why this test uses no fixture with a ready controller.
    SceneDataController::Instance()->pointers = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    auto* made = engine::SceneObject::Create("c")->AddComponent<ProductsController>();
    ASSERT_EQ(made->wall_Lines.size(), 4u);
    // Four corners give four walls. The first runs along x at z 0, and its normal points along
    // positive z, into the room.
    EXPECT_EQ(made->wall_Lines[0].Normal, engine::Vector3(0, 0, 1));
    // The last wall ends at the first corner again, which closes the outline.
    EXPECT_EQ(made->wall_Lines[3].anotherPointer, engine::Vector3(0, 0, 0));
}

} // namespace
} // namespace app
