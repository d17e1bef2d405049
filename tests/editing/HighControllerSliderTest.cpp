#include "editing/HighControllerSlider.h"

#include "editing/EditRecords.h"
#include "editing/HighSliderPointDownUp.h"
#include "editing/RevocationBehaviour.h"
#include "tests/editing/EditingFixture.h"

#include <vector>

namespace app::editing_test {
namespace {

class HighControllerSliderTest : public EditingTest {
  protected:
    HighControllerSliderTest() {
        widget = HighControllerSlider::Show(nullptr);
        widget->AddSliderListener([this](int v) { values.push_back(v); });
    }

    void ExpectWindow(int low, int high) const {
        EXPECT_EQ(widget->slider->minValue(), low);
        EXPECT_EQ(widget->slider->maxValue(), high);
    }

    HighControllerSlider* widget = nullptr;
    std::vector<int> values;
};

TEST_F(HighControllerSliderTest, TheTemplateHasItsParts) {
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->slider);
    EXPECT_TRUE(widget->text_high);
    ASSERT_TRUE(widget->Image_Up);
    ASSERT_TRUE(widget->Image_Down);
    EXPECT_FALSE(widget->Image_Up->gameObject()->activeSelf());
    EXPECT_EQ(widget->maxValue, 500);
    EXPECT_EQ(widget->minValue, 0);
}

TEST_F(HighControllerSliderTest, InitTextShowsTheWindowHoldingTheValue) {
    struct Case {
        int value, minimum, maximum;
        int low, high, handle;
    };
    const Case cases[] = {
        {250, 0, 500, 200, 300, 250}, {480, 0, 500, 400, 500, 480}, {100, 0, 500, 100, 200, 100},
        {30, 50, 500, 50, 150, 50},   {40, 0, 60, 0, 60, 40},       {600, 0, 500, 400, 500, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        widget->SetMinValue(c.minimum);
        widget->SetMaxValue(c.maximum);
        widget->InitText(c.value);
        ExpectWindow(c.low, c.high);
        EXPECT_EQ(widget->slider->value(), c.handle);
        // A stored height outside the range is kept as the value and the text.
        EXPECT_EQ(widget->_Value(), c.value);
        EXPECT_EQ(widget->text_high->text, std::to_string(c.value) + "cm");
    }
}

TEST_F(HighControllerSliderTest, SetSliderValueMovesTheWindowAndRaisesTheValue) {
    struct Case {
        int value;
        int low, high, handle;
    };
    const Case cases[] = {{320, 220, 320, 320}, {150, 150, 250, 150}, {700, 400, 500, 500}, {-20, 0, 100, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        widget->InitText(250);
        values.clear();
        widget->SetSliderValue(c.value);
        ExpectWindow(c.low, c.high);
        EXPECT_EQ(widget->_Value(), c.handle);
        EXPECT_EQ(values.back(), c.handle);
        EXPECT_EQ(widget->text_high->text, std::to_string(c.handle) + "cm");
    }
    // The value shown already: nothing is raised.
    values.clear();
    widget->SetSliderValue(0);
    EXPECT_TRUE(values.empty());
    // SetTextValue writes the value first.
    widget->SetTextValue(260);
    EXPECT_EQ(values.front(), 260);
    EXPECT_EQ(values.back(), 260);
}

TEST_F(HighControllerSliderTest, HoldingTheHandleNearAnEndScrollsUntilTheRange) {
    auto* handle = widget->gameObject()->Find("Slider")->GetComponent<HighSliderPointDownUp>();
    ASSERT_NE(handle, nullptr);
    Step(); // the handler starts
    widget->SetMaxValue(310);
    widget->InitText(285);
    handle->OnPointerDown({});
    EXPECT_TRUE(widget->down);
    EXPECT_TRUE(widget->Image_Up->gameObject()->activeSelf());
    for (int i = 0; i < 15; ++i)
        Step();
    ExpectWindow(210, 310);
    EXPECT_EQ(widget->_Value(), 295);
    EXPECT_EQ(values.back(), 295);
    // Near the bottom it scrolls down, while the bottom is above the minimum.
    widget->SetSliderValue(215);
    Step();
    ExpectWindow(209, 309);
    EXPECT_EQ(widget->_Value(), 214);
    handle->OnPointerUp({});
    EXPECT_FALSE(widget->down);
    EXPECT_FALSE(widget->Image_Up->gameObject()->activeSelf());
    Step();
    EXPECT_EQ(widget->_Value(), 214); // released: no more scrolling
}

class SliderReleaseTest : public EditingTest {
  protected:
    HighSliderPointDownUp* Handle() const {
        return controller->highControllerSlider->gameObject()
            ->Find("Slider")
            ->GetComponent<HighSliderPointDownUp>();
    }
};

TEST_F(SliderReleaseTest, EachReleaseRecordsTheSelectionsChangeOnceLoaded) {
    engine::Transform* product = Place({0, 0, 0});
    engine::Transform* loading = Place({3, 0, 0}, 0, true);
    RecordOf(product).High = 40;
    controller->SetCurrentProduct(product);
    Step(); // the edit panel shows: the handler starts
    HighSliderPointDownUp* handle = Handle();
    // Pressed and released without a move: a change from 40 to 40; taps pause meanwhile.
    handle->OnPointerDown({});
    EXPECT_FALSE(controller->execute);
    handle->OnPointerUp({});
    EXPECT_TRUE(controller->execute);
    ASSERT_EQ(Records(), 1u);
    auto* record = LastRecord<HighChangedBehaviour>();
    EXPECT_EQ(record->product.get(), product);
    EXPECT_EQ(record->oldPosition, 40);
    EXPECT_EQ(record->newPosition, 40);
    // Moved while held.
    handle->OnPointerDown({});
    controller->highControllerSlider->SetSliderValue(90);
    handle->OnPointerUp({});
    ASSERT_EQ(Records(), 2u);
    EXPECT_EQ(LastRecord<HighChangedBehaviour>()->newPosition, 90);
    // A loading selection, or a release that was never pressed, records nothing.
    controller->SetCurrentProduct(loading);
    handle->OnPointerDown({});
    handle->OnPointerUp({});
    handle->OnPointerUp({});
    EXPECT_EQ(Records(), 2u);
}

// A height record acts on its own product, not on whatever is selected when it runs.
class HighRecordTest : public EditingTest {};

TEST_F(HighRecordTest, UndoAndRedoLiftTheRecordedProductWhileItIsPlaced) {
    engine::Transform* lifted = Place({0, 0, 0});
    engine::Transform* other = Place({3, 0, 0});
    controller->SetCurrentProduct(lifted);
    controller->highControllerSlider->SetSliderValue(80);
    RecordHighChange(lifted, 0, 80);
    auto* record = LastRecord<HighChangedBehaviour>();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->description, "调整高度操作");

    // Selected: through the slider, which moves it.
    record->ExecuteRevocation();
    EXPECT_EQ(RecordOf(lifted).High, 0);
    EXPECT_EQ(controller->highControllerSlider->_Value(), 0);
    EXPECT_FLOAT_EQ(lifted->position().y, 0);

    // Another selected: the recorded product moves, the selection stays where it is.
    controller->SetCurrentProduct(other);
    record->ExecuteRecover();
    EXPECT_EQ(RecordOf(lifted).High, 80);
    EXPECT_FLOAT_EQ(lifted->position().y, 0.8f);
    EXPECT_EQ(RecordOf(other).High, 0);
    EXPECT_EQ(controller->CurrentProduct(), other);

    // Hidden (deleted): nothing.
    lifted->gameObject()->SetActive(false);
    controller->RemoveProduct(lifted);
    record->ExecuteRevocation();
    EXPECT_EQ(RecordOf(lifted).High, 80);
    EXPECT_EQ(RecordOf(other).High, 0);
}

} // namespace
} // namespace app::editing_test
