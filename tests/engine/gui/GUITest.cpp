/*
 * Drives the immediate-mode GUI through a panel whose draw function each test replaces, with the
 * harness running the frames. Clicks, typing and holds are queued between frames and take effect
 * when the controls are drawn in the next pass. The results are read from the controls' return
 * values and from the record of the last pass. The draw functions refer to the tests' local
 * variables, so frames may only run while those are alive.
 */
#include "engine/gui/GUI.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "tests/engine/gui/GUIPanel.h"
#include "tests/support/Harness.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using engine::Color;
using engine::GUI;
using engine::GUIControl;
using engine::Rect;

namespace {

using Panel = test::GUIPanel;

struct GUITest : testing::Test {
    // The harness is a member and so is already built when this body creates the panel's object.
    GUITest() { panel = engine::SceneObject::Create("panel")->AddComponent<Panel>(); }

    test::Harness harness;
    Panel* panel = nullptr;
};

TEST_F(GUITest, RecordsEachPassWithColourAndFontSize) {
    int passes = 0;
    panel->draw = [&] {
        ++passes;
        EXPECT_EQ(GUI::color, Color::white()); // each pass starts from the defaults
        EXPECT_EQ(GUI::skin.label.fontSize, 0);
        // This size is left set at the end of the pass, so finding 0 again in the second pass
        // shows that the skin is reset between passes. It applies to labels only: the button below
        // is recorded with size 0.
        GUI::skin.label.fontSize = 24;
        GUI::color = Color::red();
        GUI::Label(Rect(10, 20, 100, 30), "line");
        GUI::color = Color::white();
        GUI::Button(Rect(0, 50, 40, 20), "Go");
        GUI::TextField(Rect(0, 80, 200, 20), "typed");
    };
    harness.Frame();
    harness.Frame();
    EXPECT_EQ(passes, 2);

    const std::vector<engine::GUIDrawn>& drawn = GUI::LastPass();
    ASSERT_EQ(drawn.size(), 3u); // the last pass only
    EXPECT_EQ(drawn[0].control, GUIControl::Label);
    EXPECT_EQ(drawn[0].position, Rect(10, 20, 100, 30));
    EXPECT_EQ(drawn[0].text, "line");
    EXPECT_EQ(drawn[0].color, Color::red());
    EXPECT_EQ(drawn[0].fontSize, 24);
    EXPECT_EQ(drawn[1].control, GUIControl::Button);
    EXPECT_EQ(drawn[1].color, Color::white());
    EXPECT_EQ(drawn[1].fontSize, 0);
    EXPECT_EQ(drawn[2].control, GUIControl::TextField);
    EXPECT_EQ(drawn[2].text, "typed");

    // A disabled panel draws nothing, yet the frame still replaces the record, which ends up empty
    // instead of keeping the three old controls.
    panel->SetEnabled(false);
    harness.Frame();
    EXPECT_EQ(passes, 2);
    EXPECT_TRUE(GUI::LastPass().empty());
}

TEST_F(GUITest, CallsOutsideAPassAreRefused) {
    std::vector<std::string> errors;
    // The sink writes to a local vector, so the previous one must be put back before this test
    // returns.
    auto previous = engine::Debug::SetSink([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    // A refused button counts as not pressed and a refused text field gives back the text it was
    // passed, so callers get a usable value either way. Each refusal logs one error.
    EXPECT_FALSE(GUI::Button(Rect(0, 0, 10, 10), "x"));
    EXPECT_EQ(GUI::TextField(Rect(0, 0, 10, 10), "kept"), "kept");
    engine::Debug::SetSink(previous);
    EXPECT_EQ(errors.size(), 2u);
    harness.Frame();
    EXPECT_TRUE(GUI::LastPass().empty());
}

TEST_F(GUITest, AClickPressesTheButtonUnderItInTheNextPassOnly) {
    std::vector<std::string> pressed;
    panel->draw = [&] {
        // Overlapping buttons: the first drawn takes the click.
        if (GUI::Button(Rect(0, 0, 50, 20), "A")) pressed.push_back("A");
        if (GUI::Button(Rect(40, 0, 50, 20), "B")) pressed.push_back("B");
    };
    harness.Frame();

    EXPECT_FALSE(GUI::Click("missing"));
    // B spans 40 to 90, so its centre is at x = 65, past A's right edge at 50.
    ASSERT_TRUE(GUI::Click("B")); // the centre of B, outside A
    harness.Frame();
    EXPECT_EQ(pressed, std::vector<std::string>{"B"});

    // Both clicks wait for the same pass. The first falls within A and B but presses only A, and
    // the second hits nothing. The extra frame shows that a click is used up by one pass.
    GUI::Click(engine::Vector2(45, 10)); // where both lie
    GUI::Click(engine::Vector2(45, 30)); // below both
    harness.Frame();
    harness.Frame();
    EXPECT_EQ(pressed, (std::vector<std::string>{"B", "A"}));
}

TEST_F(GUITest, TheTextFieldTakesTypingOnlyWhileItHasTheKeyboard) {
    std::string first = "ab";
    std::string second;
    bool drawSecond = true;
    panel->draw = [&] {
        first = GUI::TextField(Rect(0, 0, 100, 20), first);
        if (drawSecond) second = GUI::TextField(Rect(0, 30, 100, 20), second);
    };
    harness.Frame();

    // Text typed without a focused field is dropped, not kept for later: it does not turn up when
    // the field gets the keyboard below.
    GUI::Type("lost"); // no field has the keyboard yet
    harness.Frame();
    EXPECT_EQ(first, "ab");

    GUI::Click(engine::Vector2(5, 5));
    // The two erasures remove the two-byte letter and then the c, so "ab" becomes "abd". Erasing
    // by bytes would leave the c and give "abcd".
    GUI::Type("c\xC3\xA9\b\bd"); // erasing goes by whole characters
    harness.Frame();
    EXPECT_EQ(first, "abd");
    GUI::Type("e");
    harness.Frame();
    EXPECT_EQ(first, "abde");
    // The record holds the text after typing, not the text the field was called with.
    EXPECT_EQ(GUI::LastPass()[0].text, "abde");

    // Return takes the keyboard from the field, so the f is lost.
    GUI::PressReturn();
    GUI::Type("f");
    harness.Frame();
    EXPECT_EQ(first, "abde");

    ASSERT_TRUE(GUI::Click("")); // the second field, still empty
    GUI::Type("x\n");
    harness.Frame();
    EXPECT_EQ(second, "x"); // one-line: the line feed is dropped
    EXPECT_EQ(first, "abde");

    GUI::Click(engine::Vector2(500, 500)); // elsewhere
    GUI::Type("y");
    harness.Frame();
    EXPECT_EQ(second, "x");

    GUI::Click(engine::Vector2(5, 35));
    harness.Frame();
    // One pass without the field is enough to lose the keyboard, and drawing the field again does
    // not bring it back.
    drawSecond = false; // the field with the keyboard goes away
    harness.Frame();
    drawSecond = true;
    GUI::Type("z");
    harness.Frame();
    EXPECT_EQ(second, "x");
}

TEST_F(GUITest, ARepeatButtonActsOnEveryPassWhileHeld) {
    int held = 0;
    panel->draw = [&] {
        if (GUI::RepeatButton(Rect(0, 0, 50, 20), "turn")) ++held;
    };
    harness.Frame();
    EXPECT_FALSE(GUI::Hold("missing"));
    GUI::Click("turn"); // a click is no hold
    harness.Frame();
    EXPECT_EQ(held, 0);

    ASSERT_TRUE(GUI::Hold("turn"));
    // One hold lasts over all three frames and counts once in each, until it is released.
    for (int i = 0; i < 3; ++i)
        harness.Frame();
    EXPECT_EQ(held, 3);
    GUI::ReleaseHold();
    harness.Frame();
    // The button ends at x = 50, so a hold at 80 leaves the count at 3.
    GUI::Hold(engine::Vector2(80, 10)); // beside it
    harness.Frame();
    GUI::ReleaseHold();
    EXPECT_EQ(held, 3);
}

} // namespace
