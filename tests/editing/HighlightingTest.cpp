/*
 * Checks that two components drive an engine::Highlighter on their own object. Each test adds one
 * component to the fixture's object, takes the Highlighter found there afterwards and reads its
 * fields after each step. HighlightingToggle is driven by direct calls, while
 * ProductsFlashingController reacts to keys set in the static engine::Input state and seen as
 * frames run.
 */
#include "editing/HighlightingToggle.h"
#include "editing/ProductsFlashingController.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Input.h"
#include "engine/render/Highlighter.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

namespace app {
namespace {

struct HighlightingTest : testing::Test {
    // Input is shared by the whole process, so a key left down would reach the next test.
    ~HighlightingTest() override { engine::Input::Reset(); }

    // One frame runs with the key down and one with it up, so that a following press starts from a
    // released key.
    void Press(engine::KeyCode key) {
        engine::Input::SetKey(key, true);
        harness.Frame();
        engine::Input::SetKey(key, false);
        harness.Frame();
    }

    test::Harness harness;
    engine::SceneObject* object = engine::SceneObject::Create("lamp");
};

TEST_F(HighlightingTest, ToggleIsOnWhileEnabledInItsColour) {
    auto* toggle = object->AddComponent<HighlightingToggle>();
    const engine::Highlighter* outline = object->GetComponent<engine::Highlighter>();
    ASSERT_NE(outline, nullptr);
    EXPECT_TRUE(outline->constant);
    EXPECT_EQ(outline->constantColor, engine::Color::green());
    toggle->TrunOn(engine::Color::red());
    EXPECT_EQ(outline->constantColor, engine::Color::red());
    toggle->SetEnabled(false);
    EXPECT_FALSE(outline->constant);
    // With this flag cleared, enabling the toggle again must leave the outline off until TrunOn is
    // called.
    toggle->OnAtbegin = false;
    toggle->SetEnabled(true);
    EXPECT_FALSE(outline->constant);
    toggle->TrunOn();
    EXPECT_EQ(outline->constantColor, engine::Color::green());
}

TEST_F(HighlightingTest, FlashingFollowsTheKeys) {
    object->AddComponent<ProductsFlashingController>();
    const engine::Highlighter* outline = object->GetComponent<engine::Highlighter>();
    ASSERT_NE(outline, nullptr);
    EXPECT_FALSE(outline->flashing);
    Press(engine::KeyCode::L);
    EXPECT_TRUE(outline->flashing);
    EXPECT_EQ(outline->flashingStartColor, engine::Color::blue());
    EXPECT_EQ(outline->flashingEndColor, engine::Color::cyan());
    EXPECT_EQ(outline->flashingFrequency, 2);
    Press(engine::KeyCode::K);
    EXPECT_FALSE(outline->flashing);
}

} // namespace
} // namespace app
