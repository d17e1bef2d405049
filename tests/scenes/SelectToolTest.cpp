/*
 * Drives a pop-up list of four options through its two buttons and through touch. Show opens the
 * picker on a fresh canvas and wires its callbacks to the fixture, so a test reads the outcome
 * from confirmed and cancelled. Both ways out must also remove the picker, which is checked one
 * frame later. The drag test measures entry positions on screen, moves a finger by multiples of
 * the entry height and expects the list to snap to an entry before it is confirmed.
 */
#include "scenes/SelectTool.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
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

    // The screen centre of a UI element.
    static engine::Vector2 Centre(engine::Transform* element) {
        // Corners 0 and 2 lie diagonally opposite, so their average is the centre.
        const auto corners = engine::RectTransform::Of(*element->gameObject()).GetWorldCorners();
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }
    // The screen centre of list entry k, which is the content's child k + 1.
    static engine::Vector2 EntryCentre(SelectTool& picker, int k) {
        return Centre(picker.scorllViewAuto->transform()->GetChild(k + 1));
    }
    static engine::Vector2 ListCentre(SelectTool& picker) {
        return Centre(picker.scorllViewAuto->transform()->parent());
    }

    test::Harness harness;
    // Members are initialised in declaration order, so the harness above exists before this scene
    // object is created.
    engine::EventSystem* events =
        engine::SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    // Empty means that nothing was confirmed, which a plain number could not tell from entry 0.
    std::optional<int> confirmed;
    bool cancelled = false;
};

TEST_F(SelectToolTest, ConfirmHandsOnTheStartEntryWithoutScrollingAndRemovesThePicker) {
    // The Ref turns false once the picker is destroyed, so it can still be tested after the
    // removal, when a raw pointer would dangle.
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

TEST_F(SelectToolTest, EntriesStandInAColumnThatSnapsToTheEntryADragOnTheListEndsNearest) {
    const struct {
        int start;
        float entriesUp; // the drag, in entry heights; negative is down
        // The start entry plus the drag gives the target, held within the list: 3 - 1.2 is 1.8, so
        // 2; 1 + 9 stops at 3; 2 - 9 stops at 0. The half-way case, 0 + 1.5, is expected to go on
        // to 2.
        int chosen;
    } cases[] = {{0, 1.5f, 2}, {3, -1.2f, 2}, {1, 9, 3}, {2, -9, 0}};
    for (const auto& c : cases) {
        // Without the reset, the answer of the case before could satisfy this one.
        confirmed.reset();
        const engine::Ref<SelectTool> picker(Show(c.start));
        ASSERT_TRUE(picker);
        harness.Advance(0.2);
        const float step = EntryCentre(*picker, 0).y - EntryCentre(*picker, 1).y;
        // The drags are scaled by this distance, so with a step near zero the finger would not
        // move and the checks would mean little.
        ASSERT_GT(step, 1) << "entries one below the other";
        for (int k = 1; k < 4; ++k)
            EXPECT_NEAR(EntryCentre(*picker, k - 1).y - EntryCentre(*picker, k).y, step, 0.5f) << k;
        EXPECT_NEAR(EntryCentre(*picker, c.start).y, ListCentre(*picker).y, 0.5f)
            << "start entry in the middle";

        const engine::Vector2 from = ListCentre(*picker);
        engine::Input::BeginTouch(0, from);
        harness.Frame();
        // The finger travels in ten parts with a frame after each, so the list sees a continuous
        // drag and not one jump.
        for (int i = 1; i <= 10; ++i) {
            engine::Input::MoveTouch(
                0, from + engine::Vector2(0, c.entriesUp * step * static_cast<float>(i) / 10));
            harness.Frame();
        }
        engine::Input::EndTouch(0);
        harness.Frame();
        // The list needs time to glide to its entry; the index and the position are read after it
        // has settled.
        harness.Advance(1);
        EXPECT_EQ(picker->scorllViewAuto->mTempTargetIndex, c.chosen) << c.start << " by " << c.entriesUp;
        EXPECT_NEAR(EntryCentre(*picker, c.chosen).y, ListCentre(*picker).y, 0.5f)
            << "settled on the chosen entry, " << c.start << " by " << c.entriesUp;
        picker->confirmbtn->onClick.Raise();
        EXPECT_EQ(confirmed, c.chosen);
        // This frame removes the confirmed picker, so it does not lie under the touch of the next
        // case.
        harness.Frame();
    }
}

} // namespace
