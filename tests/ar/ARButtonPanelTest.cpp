/*
 * Tests the AR button panel against a whole running AR mode: what each state shows, what the
 * return button does in each, how a closed catalogue leads to placing or replacing, and what
 * follows from enabling or disabling the panel. Tests drive the fixture's driver, products and
 * panel directly or through button events and the event bus, then read back states, selection and
 * visibility. Where a result could already hold by chance, the opposite value is set first. Steps
 * that depend on loading run frames until a condition holds.
 */
#include "catalogue/ProductPanel.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/PanelManager.h"
#include "shell/MessageNoTitle.h"
#include "shell/UIRoot.h"
#include "tests/ar/ARModeFixture.h"

#include <gtest/gtest.h>

using app::ARStatue;
using ar_test::ARMode;

namespace {

class ARButtonPanelTest : public testing::Test {
  protected:
    std::string Label() const {
        // true includes inactive objects, so the label is readable even while its group is hidden.
        return ar.panel->Button_Return->gameObject()->GetComponentInChildren<engine::Text>(true)->text;
    }
    static std::string Language(const char* key) {
        return app::DataManager::Instance()->getLanguageValue(key);
    }
    app::MessageNoTitle* ExitDialog() const {
        // Searches without inactive objects; null is how the tests see that no exit dialog is
        // open.
        return app::UIRoot::Instance()->Center->gameObject()->GetComponentInChildren<app::MessageNoTitle>();
    }
    // A placed product that has finished loading (its placeholder's renderer off), selected.
    engine::Transform* SelectLoaded() {
        app::ModelPool::Instance()->firstTime = false;
        ar.driver->OnSelectProduct(ar.Tile("loaded"));
        ar.driver->OnPlace();
        engine::Transform* product = ar.products().CurrentProduct();
        // The first child is the placeholder, and its renderer being off is what marks the product
        // as loaded.
        product->GetChild(0)->GetComponent<engine::MeshRenderer>()->SetEnabled(false);
        // Deselected and selected again, so that the selection is made anew now that the product
        // counts as loaded.
        ar.products().SetCurrentProduct(nullptr);
        ar.products().SetCurrentProduct(product);
        return product;
    }

    // Must stay above ar, which is built from it: members are initialised in the order of
    // declaration.
    test::Harness harness;
    ARMode ar{harness};
};

TEST_F(ARButtonPanelTest, StatesShowTheirGroupLabelAndEditingSwitch) {
    ASSERT_TRUE(ar.Ground());
    // In the rows where executeBefore and executeAfter differ, the state has to write the switch;
    // where they are equal, the row only shows that the value survives.
    const struct {
        ARStatue state;
        bool one, two, four;
        const char* label; // none: unchanged
        bool executeBefore, executeAfter;
    } cases[] = {
        {ARStatue::CheckPanelIng, false, false, false, nullptr, true, true},
        {ARStatue::CheckPanelEnd, true, false, false, "quit", false, false},
        {ARStatue::CantPlace, false, true, false, "quit", true, false},
        {ARStatue::CanPlace, false, true, false, "cancle", true, false},
        {ARStatue::ProductPlaced, true, false, false, "quit", false, true},
        {ARStatue::End, false, false, true, "back", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        // A marker text: the row without a label expects to find it again, which shows that the
        // state did not touch the caption.
        ar.panel->Button_Return->gameObject()->GetComponentInChildren<engine::Text>(true)->text = "before";
        ar.products().execute = c.executeBefore;
        // Shown before each state, so that a hidden marker afterwards is the work of SetState.
        ar.driver->ScanTip->SetActive(true);
        ar.panel->SetState(c.state);
        EXPECT_EQ(ar.panel->State(), c.state);
        EXPECT_EQ(ar.panel->buttonPanelOne->gameObject()->activeSelf(), c.one);
        EXPECT_EQ(ar.panel->buttonPanelTwo->gameObject()->activeSelf(), c.two);
        EXPECT_EQ(ar.panel->buttonPanelFour->gameObject()->activeSelf(), c.four);
        EXPECT_EQ(Label(), c.label ? Language(c.label) : "before");
        EXPECT_EQ(ar.products().execute, c.executeAfter);
        EXPECT_EQ(ar.driver->ScanTip->activeSelf(), !c.one) << "groups One hide the marker";
        if (c.two) {
            // Both aiming states share group two; the toggle is what tells them apart, on for
            // CanPlace and off for CantPlace.
            EXPECT_EQ(ar.panel->buttonPanelTwo->Toggle_Place->On, c.state == ARStatue::CanPlace);
        }
    }
}

TEST_F(ARButtonPanelTest, ReturnByState) {
    ASSERT_TRUE(ar.Open());
    ASSERT_TRUE(harness.RunUntil([&] { return ar.panel->State() == ARStatue::CheckPanelIng; }, 5));
    harness.Frame(); // the panel binds its buttons when it starts
    ar.panel->Button_Return->onClick.Raise();
    ASSERT_NE(ExitDialog(), nullptr) << "the search: the way out is offered";
    // Going on keeps the search.
    ExitDialog()->action_ok();
    EXPECT_EQ(ar.panel->State(), ARStatue::CheckPanelEnd);
    ASSERT_TRUE(harness.RunUntil([&] { return !ar.driver->point->enabled(); }, 2))
        << "the ground search goes on";
    // A dialog left over from here would make the later checks for no exit dialog fail.
    engine::Destroy(ExitDialog()->gameObject());
    harness.Frame();

    // Aiming or a selection: dropped, back to state 2.
    engine::Transform* product = SelectLoaded();
    for (ARStatue state : {ARStatue::CantPlace, ARStatue::CanPlace, ARStatue::ProductPlaced}) {
        SCOPED_TRACE(static_cast<int>(state));
        // Each Return in this loop clears the selection, so every round has to select the product
        // again.
        ar.products().SetCurrentProduct(product);
        ar.panel->SetState(state);
        ar.panel->Return();
        EXPECT_EQ(ar.panel->State(), ARStatue::CheckPanelEnd);
        EXPECT_EQ(ar.products().CurrentProduct(), nullptr);
        EXPECT_FALSE(ar.driver->ScanTip->activeSelf());
        EXPECT_EQ(ExitDialog(), nullptr);
    }
    // After a picture: live again.
    app::UIRoot::Instance()->Image->gameObject()->SetActive(true);
    // The frozen frame was switched on by hand to stand in for a picture taken; Return has to hide
    // it again.
    ar.panel->SetState(ARStatue::End);
    ar.panel->Return();
    EXPECT_EQ(ar.panel->State(), ARStatue::CheckPanelEnd);
    EXPECT_FALSE(app::UIRoot::Instance()->Image->gameObject()->activeSelf());

    // State 2: the way out, the selection cleared; leaving calls the host.
    ar.products().SetCurrentProduct(product);
    // The product is selected beforehand, so that the null selection below proves that Return
    // cleared it.
    ar.panel->SetState(ARStatue::CheckPanelEnd);
    ar.panel->Return();
    EXPECT_EQ(ar.products().CurrentProduct(), nullptr);
    ASSERT_NE(ExitDialog(), nullptr);
    // Leaving is checked through the log, since the call goes out to the host.
    ExitDialog()->action_cancle();
    harness.Frame();
    EXPECT_TRUE(ar.Logged("ExitTolka  success"));
}

TEST_F(ARButtonPanelTest, ReturnFromAimingCancelsAReplacement) {
    ASSERT_TRUE(ar.Ground());
    engine::Transform* product = SelectLoaded();
    ar.driver->OnRePlace();
    // Colliders are switched off as during aiming, so the enabled collider below shows that Return
    // restores it.
    ar.driver->SetProductColliderStatus(false);
    ar.panel->SetState(ARStatue::CantPlace);
    ar.panel->Return();
    EXPECT_FALSE(ar.driver->isReplace);
    EXPECT_FALSE(ar.driver->tempDeleteGameobject);
    // The state table has CantPlace turning this switch off and CheckPanelEnd leaving a false
    // value alone, so true comes from the cancelling itself.
    EXPECT_TRUE(ar.products().execute);
    EXPECT_TRUE(product->GetComponent<engine::BoxCollider>()->enabled());
    EXPECT_TRUE(product->gameObject()->activeSelf());
}

TEST_F(ARButtonPanelTest, CatalogueClosedWithNothingOrWithATile) {
    ASSERT_TRUE(ar.Ground());
    app::EventManager& bus = app::EventManager::Instance();
    bus.TriggerEvent(app::EventKey::OnProductPanelClose);
    EXPECT_EQ(ar.panel->State(), ARStatue::CheckPanelEnd);
    engine::Transform* product = SelectLoaded();
    // Put back by hand, so that ProductPlaced can only come from the event that follows.
    ar.panel->SetState(ARStatue::CheckPanelEnd);
    bus.TriggerEvent(app::EventKey::OnProductPanelClose);
    EXPECT_EQ(ar.panel->State(), ARStatue::ProductPlaced) << "the selection raised again";

    // A tile with a product selected: the choice replaces it once its description arrives.
    app::ProductItem* lamp = ar.Tile("orn-lamp-brass");
    // The tile travels as a ProductItem pointer inside std::any, which a receiver can only take
    // out as that exact type.
    bus.TriggerEvent(app::EventKey::OnProductPanelClose, std::any(lamp));
    EXPECT_TRUE(ar.driver->isReplace);
    // The flag is up right after the event and drops when the replacement is done, so it serves as
    // the signal to wait for.
    ASSERT_TRUE(harness.RunUntilReal([&] { return !ar.driver->isReplace; }));
    EXPECT_EQ(ar.LastPlaced()->id, "orn-lamp-brass");
    EXPECT_FALSE(ar.LastPlaced()->OBJFILES->empty()) << "placed with its description";
    // The replaced product is hidden, not destroyed, which is why its pointer can still be used
    // here.
    EXPECT_FALSE(product->gameObject()->activeSelf());

    // Without a selection: aimed once described.
    ar.products().SetCurrentProduct(nullptr);
    bus.TriggerEvent(app::EventKey::OnProductPanelClose, std::any(ar.Tile("orn-lamp-copper")));
    // Nothing changes at once: aiming has to wait for the description.
    EXPECT_EQ(ar.panel->State(), ARStatue::CheckPanelEnd);
    // The comparison relies on the order of the enumeration and accepts CantPlace as well as
    // CanPlace, since either may come first.
    ASSERT_TRUE(harness.RunUntilReal([&] { return ar.panel->State() >= ARStatue::CantPlace; }));
    EXPECT_EQ(ar.driver->CurrentProductItemData.id, "orn-lamp-copper");
}

// While enabled the panel holds the catalogue's close and the copy button copies aside.
TEST_F(ARButtonPanelTest, ListenersAndCopyButtonFollowEnabling) {
    ASSERT_TRUE(ar.Ground());
    engine::Transform* source = SelectLoaded();
    // Selects the source anew for every copy and returns how far the newest product lies from it.
    const auto copy = [&] {
        ar.products().SetCurrentProduct(source);
        ar.products().button_Copy->onClick.Raise();
        return ar.products().products.back()->position() - source->position();
    };
    EXPECT_NEAR(copy().magnitude(), 0.5f, 1e-4) << "AR copies aside";
    const std::size_t listed = ar.products().products.size();
    // The source and its copy make two; a second listener on the button would have made a third.
    EXPECT_EQ(listed, 2u) << "one listener: one copy";
    app::EventManager& bus = app::EventManager::Instance();
    const auto noop = [](const std::any&) {};
    // Registering doubles as a probe: it is refused while the key is taken, and accepted once the
    // panel has let go.
    EXPECT_FALSE(bus.RegisterEvent(app::EventKey::OnProductPanelClose, noop)) << "the panel listens";
    ar.panel->gameObject()->SetActive(false);
    EXPECT_TRUE(bus.RegisterEvent(app::EventKey::OnProductPanelClose, noop)) << "released when disabled";
    // The probe itself took the key, so it is removed before the panel is enabled and needs it
    // again.
    bus.RemoveListening(app::EventKey::OnProductPanelClose);
    EXPECT_NEAR(copy().magnitude(), 0, 1e-4) << "the room's copy is back";
    EXPECT_EQ(ar.products().products.size(), listed + 1);
    ar.panel->gameObject()->SetActive(true);
    EXPECT_NEAR(copy().magnitude(), 0.5f, 1e-4);
}

TEST_F(ARButtonPanelTest, AddProductDeselectsAndOpensTheCatalogueOnce) {
    ASSERT_TRUE(ar.Ground());
    SelectLoaded();
    ar.panel->buttonPanelOne->Button_AddProduct->onClick.Raise();
    EXPECT_EQ(ar.products().CurrentProduct(), nullptr);
    EXPECT_EQ(ar.panel->State(), ARStatue::CheckPanelEnd);
    EXPECT_FALSE(ar.driver->AddProductTip->activeSelf()) << "the first press hides the hint";
    app::PanelManager* panels = app::PanelManager::Instance();
    ASSERT_TRUE(panels && panels->productPanel);
    app::ProductPanel* shown = panels->productPanel.get();
    // Hidden by hand, so that the second press has something to do: it must show the same panel
    // again instead of making another.
    shown->gameObject()->SetActive(false);
    ar.panel->OnAddProduct();
    EXPECT_EQ(panels->productPanel.get(), shown);
    EXPECT_TRUE(shown->gameObject()->activeSelf());
}

} // namespace
