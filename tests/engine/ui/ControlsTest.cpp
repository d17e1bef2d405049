/*
 * Drives toggles, sliders, input fields, dropdowns and scroll views through both their setters and
 * simulated input. The fixture adds an event system to the UI canvas, and each test places its
 * controls on that canvas. Clicks go through the event system at once, while touches and keys take
 * effect when the harness runs a frame. Listeners append to vectors, so the tests check which
 * changes were reported and in what order, not just the final value.
 */
#include "engine/platform/Input.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiFixture.h"

#include <cmath>
#include <string>
#include <vector>

using engine::EventSystem;
using engine::Input;
using engine::SceneObject;
using engine::Vector2;

namespace {

struct Controls : UiTest {
    EventSystem* events = SceneObject::Create("EventSystem")->AddComponent<EventSystem>();

    // Adds the control to the object of a fresh canvas element, whose image gives the pointer
    // something to hit.
    template <class T> T* Control(const char* name, Vector2 position = {0, 0}, Vector2 size = {200, 100}) {
        return Element(name, canvas, position, size)->gameObject()->template AddComponent<T>();
    }
};

TEST_F(Controls, ToggleGroupKeepsOneOn) {
    auto* group = canvas->AddComponent<engine::ToggleGroup>();
    std::vector<engine::Toggle*> toggles;
    std::vector<std::string> changes;
    for (const char* name : {"A", "B", "C"}) {
        // The toggles are 200 wide and stand 300 apart, so none covers another and each click
        // reaches the one it names.
        auto* toggle = Control<engine::Toggle>(name, {static_cast<float>(toggles.size()) * 300, 0});
        toggle->SetGroup(group);
        // The name is captured by value because the loop variable changes on each pass, while the
        // shared list is captured by reference.
        toggle->onValueChanged.Add(
            [&changes, name](bool on) { changes.push_back(std::string(name) + (on ? "+" : "-")); });
        toggles.push_back(toggle);
    }

    events->Click(toggles[0]->gameObject());
    events->Click(toggles[1]->gameObject());
    // The toggle that loses its place reports before the newly chosen one does.
    EXPECT_EQ(changes, (std::vector<std::string>{"A+", "A-", "B+"}));

    events->Click(toggles[1]->gameObject());
    EXPECT_TRUE(toggles[1]->isOn()) << "a click cannot switch the group's only toggle off";
    group->allowSwitchOff = true;
    events->Click(toggles[1]->gameObject());
    EXPECT_FALSE(group->AnyTogglesOn());

    // Joining while on switches the others off; a disabled toggle is out of the group.
    toggles[2]->SetGroup(nullptr);
    toggles[2]->SetIsOn(true);
    toggles[0]->SetIsOnWithoutNotify(true);
    // Drops the "C+" recorded while C was outside the group, leaving only what joining causes.
    changes.clear();
    toggles[2]->SetGroup(group);
    // C was on already, so only A, which has to give way, reports a change.
    EXPECT_EQ(changes, (std::vector<std::string>{"A-"}));
    toggles[2]->SetEnabled(false);
    // B comes on in the group, but C left it when it was disabled and so keeps its state.
    toggles[1]->SetIsOn(true);
    EXPECT_TRUE(toggles[2]->isOn());
}

TEST_F(Controls, ToggleCheckMarkShowsWhileOn) {
    auto* toggle = Control<engine::Toggle>("Toggle");
    engine::Image* mark = Element("Checkmark", toggle->gameObject(), {0, 0}, {40, 40});
    // The mark is assigned while the toggle is disabled, so that enabling it is the step that
    // brings the mark in line with the off state.
    toggle->SetEnabled(false);
    toggle->graphic = mark;
    toggle->SetEnabled(true);
    EXPECT_FALSE(mark->enabled()) << "an off toggle hides its mark once enabled";
    events->Click(toggle->gameObject());
    EXPECT_TRUE(mark->enabled());
    // Skipping the listeners does not skip the mark: it still follows the state.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(mark->enabled());
}

TEST_F(Controls, SliderClampsAndRounds) {
    struct Case {
        float min, max;
        bool whole;
        float set, expected;
    };
    auto* slider = Control<engine::Slider>("Slider");
    // With whole numbers 3.6 becomes 4 and 2.4 becomes 2, and 7.5 is held at the limit of 5. Where
    // the minimum 5 lies above the maximum 1, the minimum wins. NaN ends as 0, which here is both
    // the minimum and the value held before.
    for (const Case& c : {Case{0, 10, false, 3.3f, 3.3f}, Case{0, 10, false, -1, 0},
                          Case{0, 10, false, 11, 10}, Case{0, 10, true, 3.6f, 4}, Case{0, 10, true, 2.4f, 2},
                          Case{-5, 5, true, 7.5f, 5}, Case{5, 1, false, 3, 5}, Case{0, 10, false, NAN, 0}}) {
        // The slider is shared by all cases, so each starts from a wide, unrounded range and value
        // 0. Otherwise the limits of the previous case could still bend the value while the new
        // ones are being set.
        slider->SetWholeNumbers(false);
        slider->SetMinValue(-100);
        slider->SetMaxValue(100);
        slider->SetValueWithoutNotify(0);
        slider->SetMinValue(c.min);
        slider->SetMaxValue(c.max);
        slider->SetWholeNumbers(c.whole);
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.expected) << c.min << ".." << c.max << " set " << c.set;
    }

    // The last case leaves the range 0 to 10 and the value 0, which the steps below rely on.
    // Setting 8 twice reports once, and lowering the maximum reports the forced move to 6.
    std::vector<float> reported;
    slider->onValueChanged.Add([&](float v) { reported.push_back(v); });
    slider->SetValue(8);
    slider->SetValue(8);
    slider->SetMaxValue(6); // the value moves inside the new range
    EXPECT_EQ(reported, (std::vector<float>{8, 6}));
}

TEST_F(Controls, SliderFollowsThePointer) {
    auto* slider = Control<engine::Slider>("Slider", {0, 0}, {400, 40});
    slider->SetMaxValue(100);
    slider->SetWholeNumbers(true);
    // The slider spans canvas x -200 .. 200: a quarter along is x -100.
    Input::BeginTouch(0, Screen({-100, 0}));
    harness.Frame();
    EXPECT_FLOAT_EQ(slider->value(), 25);
    // 150 lies 350 units from the left end, and 350 / 400 of the range is 87.5.
    Input::MoveTouch(0, Screen({150, 0}));
    harness.Frame();
    EXPECT_FLOAT_EQ(slider->value(), 88) << "87.5 rounds up";
    // The pointer is now far outside the slider, but the touch that began on it keeps control, and
    // the value stops at the maximum.
    Input::MoveTouch(0, Screen({900, 0}));
    harness.Frame();
    EXPECT_FLOAT_EQ(slider->value(), 100) << "past the end";
}

TEST_F(Controls, SliderDirectionSetsWhichEndIsTheMinimum) {
    using Direction = engine::Slider::Direction;
    // A 400 x 400 slider: the pointer a quarter from the left and a quarter from the bottom.
    const std::pair<Direction, float> cases[] = {{Direction::LeftToRight, 25},
                                                 {Direction::RightToLeft, 75},
                                                 {Direction::BottomToTop, 25},
                                                 {Direction::TopToBottom, 75}};
    auto* slider = Control<engine::Slider>("Slider", {0, 0}, {400, 400});
    slider->SetMaxValue(100);
    // Neighbouring cases expect different values, so a press that changed nothing would fail.
    for (const auto& [direction, expected] : cases) {
        slider->SetDirection(direction);
        EXPECT_EQ(slider->direction(), direction);
        Input::BeginTouch(0, Screen({-100, -100}));
        harness.Frame();
        EXPECT_FLOAT_EQ(slider->value(), expected) << static_cast<int>(direction);
        // One frame handles the release and another lets the ended touch go, so that the next case
        // can begin touch 0 afresh.
        Input::EndTouch(0);
        harness.Frame();
        harness.Frame();
    }
}

TEST_F(Controls, InputFieldLimitsCharactersAndEndsEditing) {
    auto* field = Control<engine::InputField>("Field");
    std::vector<std::string> changes, ends;
    field->onValueChanged.Add([&](const std::string& text) { changes.push_back(text); });
    field->onEndEdit.Add([&](const std::string& text) { ends.push_back(text); });

    field->SetCharacterLimit(3);
    // Five characters are cut to three. In UTF-8 the first two take three bytes each, so a byte
    // limit would have kept only the first.
    field->SetText("客厅abc");
    EXPECT_EQ(field->text(), "客厅a") << "limited by characters, not bytes";
    // This is cut to the text already held, so it reports no change.
    field->SetText("客厅ab");
    // Lowering the limit trims the present text and reports it, while a limit of 0 means no limit.
    field->SetCharacterLimit(2);
    field->SetCharacterLimit(0);
    field->SetText("客厅abc");
    EXPECT_EQ(changes, (std::vector<std::string>{"客厅a", "客厅", "客厅abc"}));

    events->Click(field->gameObject());
    EXPECT_TRUE(field->isFocused());
    // Return ends the editing and gives the first entry in the list of ends.
    Input::SetKey(engine::KeyCode::Return, true);
    harness.Frame();
    Input::SetKey(engine::KeyCode::Return, false);
    EXPECT_FALSE(field->isFocused());

    events->Click(field->gameObject());
    // Taking the focus away by a click on another control ends the editing as well, which gives
    // the second entry.
    events->Click(Control<engine::Toggle>("Elsewhere", {0, 400})->gameObject());
    harness.Frame();
    EXPECT_EQ(ends, (std::vector<std::string>{"客厅abc", "客厅abc"}));
}

TEST_F(Controls, DropdownValueStaysAmongTheOptions) {
    auto* dropdown = Control<engine::Dropdown>("Dropdown");
    std::vector<int> reported;
    dropdown->onValueChanged.Add([&](int v) { reported.push_back(v); });
    dropdown->SetValue(2);
    EXPECT_EQ(dropdown->value(), 0) << "no options yet";
    dropdown->AddOptions({"livingroom", "bedroom", "office"});
    dropdown->SetValue(2);
    // 7 is held at the last index, 2, which is already the value and so is not reported; -1 is
    // held at 0, which is a change.
    dropdown->SetValue(7);
    dropdown->SetValue(-1);
    EXPECT_EQ(reported, (std::vector<int>{2, 0}));
    EXPECT_EQ(dropdown->options()[1].text, "bedroom");
}

TEST_F(Controls, ScrollRectDragsItsContentWithinBounds) {
    // A 200 × 400 view over a 200 × 1000 list hanging from the view's top.
    auto* view = Element("View", canvas, {0, 0}, {200, 400});
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    engine::RectTransform& content =
        Element("Content", view->gameObject(), {0, 0}, {0, 1000})->rectTransform();
    // Anchored to both sides of the view's top edge, the content takes the view's width of 200
    // plus its own 0, and hangs down 1000 units. That leaves 1000 - 400 = 600 units to scroll.
    content.SetAnchorMin({0, 1});
    content.SetAnchorMax({1, 1});
    content.SetPivot({0.5f, 1});
    content.SetAnchoredPosition({0, 0});
    scroll->content = &content;
    std::vector<float> reported;
    scroll->onValueChanged.Add([&](Vector2 position) { reported.push_back(position.y); });
    harness.Frame();
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 1) << "at the top";

    // 50 pixels are 100 canvas units; the sideways part is ignored.
    const Vector2 start = Screen({0, 0});
    Input::BeginTouch(0, start);
    harness.Frame();
    Input::MoveTouch(0, start + Vector2(30, 50));
    harness.Frame();
    // The content went up 100 of its 600 units, so the position falls from 1 to 500 / 600. The
    // whole way from the press counts, including the part spent on passing the drag threshold.
    EXPECT_NEAR(scroll->normalizedPosition().y, 500.0f / 600, 1e-4f);
    EXPECT_FLOAT_EQ(content.anchoredPosition().x, 0);
    // 900 pixels would be 1800 units, three times what there is to scroll.
    Input::MoveTouch(0, start + Vector2(0, 900));
    harness.Frame();
    EXPECT_NEAR(scroll->normalizedPosition().y, 0, 1e-4f) << "stopped at the bottom";
    Input::EndTouch(0);
    harness.Frame();

    scroll->SetNormalizedPosition({0, 0.5f});
    harness.Frame();
    // Halfway through the 600 units, the content stands 300 above its starting place.
    EXPECT_NEAR(content.anchoredPosition().y, 300, 1e-3f);
    ASSERT_EQ(reported.size(), 3u) << "one report per frame in which the content moved";
    EXPECT_NEAR(reported.back(), 0.5f, 1e-4f);
}

} // namespace
