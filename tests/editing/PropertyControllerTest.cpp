/*
 * Tests the panel that edits the size and brightness of the selected product. A slider change goes
 * straight to the product's record and its local scale, while an undo record is made when a touch
 * on a slider is released or a reset button changes a value. Open has to come first in a test,
 * since it selects the product and opens the panel through the edit panel's button. The tests then
 * drive the panel by setting values, raising buttons or sending real touches, and compare the
 * record, the transform and the history.
 */
#include "editing/PropertyController.h"

#include "editing/BrightnessUnit.h"
#include "editing/PropertyControllerClick.h"
#include "editing/RevocationBehaviour.h"
#include "editing/SliderChangedBase.h"
#include "tests/editing/EditingFixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace app::editing_test {
namespace {

using engine::Vector2;
using engine::Vector3;

// A model unit that keeps the brightness it was given last.
class FakeUnit : public engine::Component, public BrightnessUnit {
  public:
    // No slider goes below 1, so -1 can only mean that SetBrightness has not been called.
    int brightness = -1;
    void SetBrightness(std::int32_t b) override { brightness = b; }
};

// The panel opened for a selected product under the UI root, which stands in for its centre
// container, so that real touches reach the panel's sliders and the catcher behind it.
class PropertyControllerTest : public EditingTest {
  protected:
    PropertyControllerTest() {
        uiRoot->Center = uiRoot->transform();
        // The button has to be in place before the Step below, because that is when the controller
        // binds it; Open depends on this binding.
        controller->button_Recommend =
            engine::SceneObject::Create("button_Recommend")->AddComponent<engine::Button>();
        Step(); // the controller binds its buttons
    }

    // Selects the product and opens the panel for it with the edit panel's property button.
    PropertyController& Open(engine::Transform* product) {
        // The selection comes before the click, since the button opens nothing without a selected
        // product.
        controller->SetCurrentProduct(product);
        controller->button_Recommend->onClick.Raise();
        PropertyController* panel = uiRoot->gameObject()->GetComponentInChildren<PropertyController>(true);
        EXPECT_NE(panel, nullptr);
        Step(); // laid out, handles started
        return *panel;
    }

    // A product with the percentages and local scale.
    engine::Transform* Product(int scale, int length, int width, int heigth, Vector3 localScale,
                               bool loading = false) {
        engine::Transform* product = Place({0, 0, 2}, 0, loading);
        ProductItemData& record = RecordOf(product);
        // The percentages and the local scale are set independently of each other. The panel works
        // out the product's base size from both, so a caller passes values that fit together: a
        // scale of 0.6 with Scale 60 and the axes at 100 means a base of 1.
        record.Scale = scale;
        record.Length = length;
        record.Width = width;
        record.Heigth = heigth;
        product->localScale = localScale;
        return product;
    }

    static Vector2 CentreOf(engine::SceneObject& element) {
        // The middle of a diagonal is the centre of the rectangle, which is why two opposite
        // corners are enough. The result is used directly as a touch position.
        const auto corners = engine::RectTransform::Of(element).GetWorldCorners();
        return (static_cast<Vector2>(corners[0]) + static_cast<Vector2>(corners[2])) / 2;
    }

    // Presses the slider's handle, drags it by dx pixels (none: a press and release in place) and
    // lets go.
    void Drag(engine::Slider& slider, float dx) {
        const Vector2 at = CentreOf(*slider.gameObject());
        engine::Input::BeginTouch(0, at);
        Step();
        // The way is split into two moves, each with its own Step, so that one drag changes the
        // value more than once before the release. The tests can then tell a record per release
        // from a record per change.
        if (dx != 0) {
            engine::Input::MoveTouch(0, at + Vector2(dx / 2, 0));
            Step();
            engine::Input::MoveTouch(0, at + Vector2(dx, 0));
            Step();
        }
        engine::Input::EndTouch(0);
        Step();
    }

    static void ExpectScale(const engine::Transform* product, Vector3 expected) {
        EXPECT_NEAR(product->localScale.x, expected.x, 1e-5f);
        EXPECT_NEAR(product->localScale.y, expected.y, 1e-5f);
        EXPECT_NEAR(product->localScale.z, expected.z, 1e-5f);
    }
};

TEST_F(PropertyControllerTest, SlidersScaleFromTheBaseAtOneHundredPercent) {
    // Scale 50 at half size: the base is the unit scale, and 200 % doubles it.
    engine::Transform* product = Product(50, 100, 100, 100, {0.5f, 0.5f, 0.5f});
    PropertyController& panel = Open(product);
    EXPECT_EQ(panel.Slider_Scale->value(), 50);
    panel.Slider_Scale->SetValue(200);
    ExpectScale(product, {2, 2, 2});
    EXPECT_EQ(RecordOf(product).Scale, 200);

    // Per axis, then uniform again: the uniform row keeps the axis percentages.
    panel.ScaleToggle->SetIsOn(true);
    panel.Slider_Length->SetValue(150);
    panel.Slider_Heigth->SetValue(80);
    panel.Slider_Width->SetValue(120);
    // Each axis is base times Scale times its own percentage, with Length on x, Heigth on y and
    // Width on z. From a base of 1 at 200 %: 2 * 1.5 = 3, 2 * 0.8 = 1.6 and 2 * 1.2 = 2.4.
    ExpectScale(product, {3, 1.6f, 2.4f});
    panel.ScaleToggle->SetIsOn(false);
    panel.Slider_Scale->SetValue(50);
    ExpectScale(product, {1.5f * 0.5f, 0.8f * 0.5f, 1.2f * 0.5f});
    const ProductItemData& record = RecordOf(product);
    EXPECT_EQ(std::vector<int>({record.Scale, record.Length, record.Heigth, record.Width}),
              std::vector<int>({50, 150, 80, 120}));
}

TEST_F(PropertyControllerTest, AZeroPercentageCountsAsUnchangedAndNoSliderReachesZero) {
    // From a draft or the server; the product was built at that size. Dividing by the zero would
    // turn the product's scale, and the saved design, into NaN.
    struct Case {
        int scale, length;
        Vector3 built, expected;
    };
    // In these cases the expected scale equals the built one. A zero is taken as 100 % when the
    // base is worked out, so an axis built at 0 has a base of 0 and stays there, while an axis
    // built at 0.4 comes back to 0.4 once its sliders stand at 100.
    for (const Case c : {Case{0, 100, {0, 0, 0}, {0, 0, 0}}, Case{100, 0, {0, 0.4f, 0.4f}, {0, 0.4f, 0.4f}},
                         Case{0, 0, {0, 0, 0}, {0, 0, 0}}}) {
        SCOPED_TRACE(std::to_string(c.scale) + " " + std::to_string(c.length));
        engine::Transform* product = Product(c.scale, c.length, 100, 100, c.built);
        RecordOf(product).classify = "8";
        PropertyController& panel = Open(product);
        for (const engine::Ref<engine::Slider>& slider :
             {panel.Slider_Scale, panel.Slider_Length, panel.Slider_Width, panel.Slider_Heigth,
              panel.Slider_Brightness}) {
            EXPECT_GE(slider->minValue(), 1);
            EXPECT_GE(slider->value(), 1);
        }
        panel.ScaleToggle->SetIsOn(true);
        for (const engine::Ref<engine::Slider>& slider :
             {panel.Slider_Length, panel.Slider_Width, panel.Slider_Heigth})
            slider->SetValue(100);
        panel.ScaleToggle->SetIsOn(false);
        panel.Slider_Scale->SetValue(100);
        ExpectScale(product, c.expected);
        // The catcher is an object of its own beside the panel, so both are destroyed. If they
        // stayed, the search in the next Open could return the panel of the previous product.
        engine::Destroy(
            uiRoot->gameObject()->GetComponentInChildren<PropertyControllerClick>(true)->gameObject());
        engine::Destroy(panel.gameObject());
        Step();
    }
}

TEST_F(PropertyControllerTest, OnlySomeClassesGetTheAxisToggle) {
    struct Case {
        const char* classify;
        const char* third;
        bool toggle;
    };
    // Class 8 has the toggle whatever its third class is. In classes 1 and 2 the third class
    // decides, as the pairs with and without the toggle show.
    for (const Case c :
         {Case{"8", "", true}, Case{"1", "byrs_cl", true}, Case{"2", "byrs_qp", true},
          Case{"1", "qtzs_fuzhugongju", true}, Case{"1", "sofa", false}, Case{"2", "", false}}) {
        SCOPED_TRACE(std::string(c.classify) + " " + c.third);
        engine::Transform* product = Product(100, 100, 100, 100, {1, 1, 1});
        RecordOf(product).classify = c.classify;
        RecordOf(product).third_classify = c.third;
        PropertyController& panel = Open(product);
        EXPECT_EQ(panel.Panel_Toggle->activeSelf(), c.toggle);
        EXPECT_TRUE(panel.Panel_Scale->activeSelf());
        EXPECT_FALSE(panel.Panel_Length->activeSelf());
        EXPECT_TRUE(panel.Panel_Brightness->activeSelf());
        engine::Destroy(
            uiRoot->gameObject()->GetComponentInChildren<PropertyControllerClick>(true)->gameObject());
        engine::Destroy(panel.gameObject());
        Step();
    }
}

TEST_F(PropertyControllerTest, TheTogglesSwapsTheUniformRowForTheAxisRows) {
    engine::Transform* product = Product(100, 100, 100, 100, {1, 1, 1});
    RecordOf(product).classify = "8";
    PropertyController& panel = Open(product);
    // The panel opens on the uniform row, so switching on comes first; the other way round the
    // first pass would change nothing.
    for (const bool on : {true, false}) {
        panel.ScaleToggle->SetIsOn(on);
        EXPECT_EQ(panel.Panel_Scale->activeSelf(), !on);
        EXPECT_EQ(panel.Panel_Length->activeSelf(), on);
        EXPECT_EQ(panel.Panel_Width->activeSelf(), on);
        EXPECT_EQ(panel.Panel_Heigth->activeSelf(), on);
        EXPECT_TRUE(panel.Panel_Brightness->activeSelf());
        ASSERT_NE(panel.ToggleImage->sprite, nullptr);
        EXPECT_EQ(panel.ToggleText->color, on ? engine::Color::white() : engine::Color(0.4f, 0.4f, 0.4f, 1));
    }
}

TEST_F(PropertyControllerTest, ResettingBrightnessIsRecordedAndUndone) {
    engine::Transform* product = Product(100, 100, 100, 100, {1, 1, 1});
    auto* unit = Child(product->gameObject(), "unit")->AddComponent<FakeUnit>();
    // Set before the panel opens, because opening copies the record into the sliders, and 70 is
    // then the old value that the reset records.
    RecordOf(product).Brightness = 70;
    PropertyController& panel = Open(product);
    EXPECT_EQ(unit->brightness, -1); // opening sets the sliders before any callback is bound

    panel.Button_Brightness->onClick.Raise();
    EXPECT_EQ(RecordOf(product).Brightness, 29);
    EXPECT_EQ(unit->brightness, 29);
    auto* record = LastRecord<ScaleChangedBehaviour>();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->oldScale, 70);
    EXPECT_EQ(record->newScale, 29);
    EXPECT_EQ(record->description, "亮度调节操作");

    history->On_Button_Revocation();
    // Undo has to restore both the stored value and what the model units show.
    EXPECT_EQ(RecordOf(product).Brightness, 70);
    EXPECT_EQ(unit->brightness, 70);
    history->On_Button_Recover();
    EXPECT_EQ(unit->brightness, 29);
}

TEST_F(PropertyControllerTest, AResetAtTheUnchangedValueDoesNothing) {
    engine::Transform* product = Product(100, 100, 100, 100, {0.7f, 0.7f, 0.7f});
    auto* unit = Child(product->gameObject(), "unit")->AddComponent<FakeUnit>();
    PropertyController& panel = Open(product);
    // The product already stands at the reset values, 100 for the scale and 29 for the brightness.
    // A reset then makes no record and does not reach the model unit, unlike a release in place,
    // which is recorded.
    panel.Button_Scale->onClick.Raise();
    panel.Button_Brightness->onClick.Raise();
    EXPECT_EQ(Records(), 0u);
    ExpectScale(product, {0.7f, 0.7f, 0.7f});
    EXPECT_EQ(unit->brightness, -1);
}

TEST_F(PropertyControllerTest, AResetRecordsTheSizeRowsWithTheirOwnLabels) {
    engine::Transform* product = Product(60, 100, 100, 100, {0.6f, 0.6f, 0.6f});
    RecordOf(product).classify = "8";
    PropertyController& panel = Open(product);
    panel.ScaleToggle->SetIsOn(true);
    panel.Slider_Length->SetValue(50);
    panel.Slider_Width->SetValue(50);
    panel.Slider_Heigth->SetValue(50);
    const std::pair<engine::Ref<engine::Button>, const char*> rows[] = {{panel.Button_Length, "长度缩放操作"},
                                                                        {panel.Button_Width, "宽度缩放操作"},
                                                                        {panel.Button_Heigth, "高度缩放操作"},
                                                                        {panel.Button_Scale, "调整缩放操作"}};
    for (const auto& [button, label] : rows) {
        // Raising onClick directly also works for the uniform row, which is hidden while the
        // toggle is on.
        button->onClick.Raise();
        auto* record = LastRecord<ScaleChangedBehaviour>();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->description, label);
        EXPECT_EQ(record->newScale, 100);
    }
    ExpectScale(product, {1, 1, 1});
    // Undo walks back through the four resets.
    for (int i = 0; i < 4; ++i)
        history->On_Button_Revocation();
    // The base is 0.6 / 0.6 = 1. Undoing the scale reset goes from 1 back to 0.6, and undoing the
    // three axis resets takes each axis from 100 to 50 %, which leaves 0.3.
    ExpectScale(product, {0.3f, 0.3f, 0.3f});
}

TEST_F(PropertyControllerTest, EachReleaseIsOneRecordAlsoInPlace) {
    engine::Transform* product = Product(100, 100, 100, 100, {1, 1, 1});
    PropertyController& panel = Open(product);
    Drag(*panel.Slider_Scale, 0);
    ASSERT_EQ(Records(), 1u);
    auto* record = LastRecord<ScaleChangedBehaviour>();
    EXPECT_EQ(record->oldScale, 100);
    EXPECT_EQ(record->newScale, 100);

    Drag(*panel.Slider_Scale, 100);
    // The value reached depends on the slider's width in pixels, so it is read back instead of
    // being written here as a number.
    const int moved = static_cast<int>(panel.Slider_Scale->value());
    EXPECT_GT(moved, 100);
    ASSERT_EQ(Records(), 2u);
    record = LastRecord<ScaleChangedBehaviour>();
    EXPECT_EQ(record->oldScale, 100);
    EXPECT_EQ(record->newScale, moved);
    EXPECT_EQ(RecordOf(product).Scale, moved);
    // The press landed on the panel: the catcher stayed, and so did the selection.
    EXPECT_NE(uiRoot->gameObject()->GetComponentInChildren<PropertyControllerClick>(true), nullptr);
    EXPECT_EQ(controller->CurrentProduct(), product);

    history->On_Button_Revocation();
    ExpectScale(product, {1, 1, 1});
    EXPECT_EQ(RecordOf(product).Scale, 100);
    // The in-place record undoes to the value it kept.
    history->On_Button_Revocation();
    ExpectScale(product, {1, 1, 1});
}

TEST_F(PropertyControllerTest, ALoadingProductChangesButIsNotRecorded) {
    engine::Transform* product = Product(100, 100, 100, 100, {1, 1, 1}, true);
    PropertyController& panel = Open(product);
    Drag(*panel.Slider_Scale, 100);
    // While the model is loading, the record and the transform still follow the slider and the
    // reset; just the history is left out.
    EXPECT_GT(RecordOf(product).Scale, 100);
    EXPECT_GT(product->localScale.x, 1);
    panel.Button_Scale->onClick.Raise();
    EXPECT_EQ(RecordOf(product).Scale, 100);
    EXPECT_EQ(Records(), 0u);
}

TEST_F(PropertyControllerTest, AClickBesideThePanelClosesItAndBringsTheEditPanelBack) {
    engine::Transform* product = Product(100, 100, 100, 100, {1, 1, 1});
    PropertyController& panel = Open(product);
    EXPECT_FALSE(controller->panal_ProductsController->activeSelf());
    // Closing destroys the panel, so its state is followed through a Ref and not through the
    // reference that Open returned.
    const engine::Ref<engine::SceneObject> opened(panel.gameObject());
    // A tap on the card itself keeps it open.
    Tap(CentreOf(*panel.transform()->GetChild(0)->gameObject()));
    EXPECT_TRUE(opened);
    Tap({540, 100});
    Step();
    EXPECT_FALSE(opened);
    // The catcher has to go together with the panel, or it would go on taking touches meant for
    // the scene.
    EXPECT_EQ(uiRoot->gameObject()->GetComponentInChildren<PropertyControllerClick>(true), nullptr);
    EXPECT_TRUE(controller->panal_ProductsController->activeSelf());
}

TEST_F(PropertyControllerTest, WithoutASelectionReleasesAndTheButtonDoNothing) {
    controller->button_Recommend->onClick.Raise();
    EXPECT_EQ(uiRoot->gameObject()->GetComponentInChildren<PropertyController>(true), nullptr);

    engine::Transform* product = Product(100, 100, 100, 100, {1, 1, 1});
    PropertyController& panel = Open(product);
    controller->SetCurrentProduct(nullptr);
    // The panel is still open here, but it acts on the current selection and not on the product it
    // was opened for. With none selected, the change and the reset leave the old product as it
    // was.
    panel.Slider_Scale->SetValue(150);
    panel.Button_Scale->onClick.Raise();
    EXPECT_EQ(Records(), 0u);
    ExpectScale(product, {1, 1, 1});
}

} // namespace
} // namespace app::editing_test
