/*
 * Runs one frame with the debug overlay in the scene and compares the labels recorded for that GUI
 * pass with the expected texts, places and style.
 */
#include "shell/DebugGUIManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/gui/GUI.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

namespace {

using engine::GUI;

TEST(DebugGUIManagerTest, TheOverlayShowsBothCountersAtTheRightInBlack) {
    test::Harness harness;
    auto* overlay = engine::SceneObject::Create("Debug")->AddComponent<app::DebugGUIManager>();
    ASSERT_EQ(app::DebugGUIManager::Instance(), overlay);
    // The counters are set before the frame, because the labels are read back from what that frame
    // drew. The negative value shows that the sign is printed too.
    overlay->jiekou = 12;
    overlay->shilihua = -3;
    harness.Frame();

    const auto& drawn = GUI::LastPass();
    ASSERT_EQ(drawn.size(), 2u);
    // Both labels start at three quarters of the screen width, so the expected place follows the
    // harness's screen size.
    const float x = 0.75f * static_cast<float>(engine::Screen::width());
    EXPECT_EQ(drawn[0].text, "请求接口：12");
    EXPECT_EQ(drawn[0].position, engine::Rect(x, 10, 100, 150));
    EXPECT_EQ(drawn[1].text, "实例化模型：-3");
    EXPECT_EQ(drawn[1].position, engine::Rect(x, 50, 100, 150));
    for (const auto& label : drawn) {
        EXPECT_EQ(label.control, engine::GUIControl::Label);
        EXPECT_EQ(label.color, engine::Color::black());
        EXPECT_EQ(label.fontSize, 25);
    }
    // What comes after the overlay in the pass draws in the pass's own colour and size.
    EXPECT_EQ(GUI::color, engine::Color::white());
    EXPECT_EQ(GUI::skin.label.fontSize, 0);
}

} // namespace
