#include "scenes/SelectTool.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "scenes/RoomSetupTemplates.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using app::SelectTool;

namespace {

class SelectToolTest : public testing::Test {
  protected:
    SelectTool* Show(int start) {
        app::RegisterRoomSetupTemplates();
        engine::SceneObject* canvas = engine::SceneObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        SelectTool* picker = SelectTool::ShowSelectTool(
            canvas->transform(), {"normal", "wide", "wider", "widest"}, start,
            [this](int chosen) { confirmed = chosen; }, [this] { cancelled = true; });
        harness.Frame();
        return picker;
    }

    test::Harness harness;
    std::optional<int> confirmed;
    bool cancelled = false;
};

TEST_F(SelectToolTest, ConfirmHandsOnTheStartEntryWithoutScrollingAndRemovesThePicker) {
    const engine::Ref<SelectTool> picker(Show(2));
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->gameObject()->name, "Panel_SetFovType");
    picker->confirmbtn->onClick.Raise();
    EXPECT_EQ(confirmed, 2);
    EXPECT_FALSE(cancelled);
    harness.Frame();
    EXPECT_FALSE(picker);
}

TEST_F(SelectToolTest, BackCancelsAndRemovesThePicker) {
    const engine::Ref<SelectTool> picker(Show(1));
    ASSERT_TRUE(picker);
    picker->goback->onClick.Raise();
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(confirmed);
    harness.Frame();
    EXPECT_FALSE(picker);
}

} // namespace
