/*
 * Sends simulated taps through Input and frames to see how a touch on empty space acts on the
 * selection, the undo history and the menus. A quick tap clears a selection if there is one, and
 * otherwise toggles the menus. Clearing a loaded product adds a record, while clearing a loading
 * one or toggling adds none.
 */
#include "editing/ClickToCancel.h"

#include "editing/RevocationBehaviour.h"
#include "engine/ui/Button.h"
#include "tests/editing/EditingFixture.h"

namespace app::editing_test {
namespace {

// Empty floor: a point of the screen where no product stands.
constexpr engine::Vector2 kEmpty{100, 100};

class ClickToCancelTest : public EditingTest {
  protected:
    ClickToCancelTest() {
        clickToCancel->showbuttons = showbuttons->AddComponent<engine::Button>();
        // Keeps each announced value in order, so a repeated or missing announcement fails the
        // comparison as well as a wrong one.
        uiRoot->xuanfuAnNiu_Show.Add([this](bool shown) { floating.push_back(shown); });
        product = Place({0, 0, 0});
    }

    engine::Transform* product = nullptr;
    std::vector<bool> floating;
};

TEST_F(ClickToCancelTest, AQuickTapOnEmptySpaceDeselectsWithOneRecord) {
    controller->SetCurrentProduct(product);
    // The finger stays down for three frames of 0.02 s, or 0.06 s, well short of the 0.3 s used
    // for a long press below.
    Tap(kEmpty, 3);
    EXPECT_EQ(controller->CurrentProduct(), nullptr);
    ASSERT_EQ(Records(), 1u);
    auto* record = LastRecord<CancelSelectBehaviour>();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->selectedProduct.get(), product);
    // Undo selects it directly again.
    record->ExecuteRevocation();
    EXPECT_EQ(controller->CurrentProduct(), product);
    EXPECT_TRUE(clickToCancel->menu_show); // the menus were left alone
}

TEST_F(ClickToCancelTest, AQuickTapWithNothingSelectedTogglesTheMenus) {
    engine::SceneObject* undo = engine::SceneObject::Create("Button_Revocation");
    history->revocationButton = undo->AddComponent<engine::Button>();
    Step();
    Tap(kEmpty);
    EXPECT_FALSE(clickToCancel->menu_show);
    EXPECT_FALSE(controller->panel_Menu->activeSelf());
    EXPECT_FALSE(undo->activeSelf()); // the history's buttons go with the menu
    EXPECT_TRUE(showbuttons->activeSelf());
    EXPECT_EQ(floating, std::vector<bool>{false});
    Tap(kEmpty);
    EXPECT_TRUE(clickToCancel->menu_show);
    EXPECT_TRUE(controller->panel_Menu->activeSelf());
    EXPECT_TRUE(undo->activeSelf());
    EXPECT_FALSE(showbuttons->activeSelf());
    EXPECT_EQ(floating, (std::vector<bool>{false, true}));
    // The bring-back button toggles them too.
    clickToCancel->showbuttons->onClick.Raise();
    EXPECT_FALSE(clickToCancel->menu_show);
    EXPECT_EQ(Records(), 0u);
}

TEST_F(ClickToCancelTest, LongPressesDragsAndTapsOnProductsDoNeither) {
    controller->SetCurrentProduct(product);
    const struct {
        const char* what;
        std::function<void()> touch;
    } cases[] = {
        {"long press", [&] { Tap(kEmpty, 15); }}, // 0.3 s
        {"drag",
         [&] {
             engine::Input::BeginTouch(0, kEmpty);
             Step();
             // Twelve units sideways already make the touch a drag, although it is short enough to
             // pass as a tap.
             engine::Input::MoveTouch(0, {kEmpty.x + 12, kEmpty.y});
             Step();
             engine::Input::EndTouch(0);
             Step();
         }},
        {"tap on the product", [&] { Tap(kCentre); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.touch();
        EXPECT_EQ(controller->CurrentProduct(), product);
        EXPECT_TRUE(clickToCancel->menu_show);
        EXPECT_EQ(Records(), 0u);
    }
}

TEST_F(ClickToCancelTest, ATapAfterAFrameOverTheUiIsNotTaken) {
    engine::SceneObject* button = UiElementAt({700, 700});
    controller->SetCurrentProduct(product);
    // The pointer rests over the UI, then presses beside it.
    engine::Input::BeginTouch(0, {700, 700});
    Step();
    engine::Input::MoveTouch(0, kEmpty);
    // No frame runs between the move and the lift, so the last frame before the release is the one
    // over the UI, and that is enough to refuse the tap.
    engine::Input::EndTouch(0);
    Step();
    EXPECT_EQ(controller->CurrentProduct(), product);
    // With the button gone and one frame passed, a tap at the same empty point works, which shows
    // that the UI was what blocked it.
    engine::Destroy(button);
    Step();
    Tap(kEmpty);
    EXPECT_EQ(controller->CurrentProduct(), nullptr);
}

TEST_F(ClickToCancelTest, ALoadingSelectionGoesWithoutARecord) {
    // The last argument places the product as still loading; apart from that, this is the tap that
    // leaves one record above.
    engine::Transform* loading = Place({5, 5, 0}, 0, true);
    controller->SetCurrentProduct(loading);
    Tap(kEmpty);
    EXPECT_EQ(controller->CurrentProduct(), nullptr);
    EXPECT_EQ(Records(), 0u);
}

} // namespace
} // namespace app::editing_test
