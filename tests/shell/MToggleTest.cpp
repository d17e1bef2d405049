/*
 * Tests toggle buttons that share a selection with others of the same parent and group number.
 * Clicks go through the button's own event, and the results are read from three places: the On
 * flags, the state objects that are visible, and the list of callbacks received. A static registry
 * keeps the groups by parent and number, so tests wait a frame for toggles to enter or leave it.
 * The texts of toggles, with their shortening, are covered as well.
 */
#include "shell/MToggle.h"

#include "WidgetFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace {

using engine::SceneObject;

// Toggles built inactive so that their fields are set before they wake, as in a template.
struct Toggles : WidgetTest {
    // Parent of the toggles Make creates. Tests replace it to start a separate set of groups.
    SceneObject* row = nullptr;
    std::vector<std::pair<app::MToggle*, bool>> clicks;

    Toggles() { row = &Element("Row", *canvas, {600, 100}); }

    // Gives each state one child object, so that Shown can read the state from what is visible.
    app::MToggle* Make(const char* name, app::MToggleType type, bool on = false, int group = 0) {
        SceneObject& element = Element(name, *row, {100, 100});
        element.SetActive(false);
        element.AddComponent<engine::Image>();
        element.AddComponent<engine::Button>();
        auto* toggle = element.AddComponent<app::MToggle>();
        toggle->mToggleType = type;
        toggle->On = on;
        toggle->group = group;
        toggle->selectObject.emplace_back(&Element("Selected", element, {10, 10}));
        toggle->dSelectObject.emplace_back(&Element("Unselected", element, {10, 10}));
        toggle->disableObject.emplace_back(&Element("Disabled", element, {10, 10}));
        // Records the state passed in, which is the one after the click.
        toggle->onClick = [this](app::MToggle& t, bool state) {
            clicks.emplace_back(&t, state);
            return true;
        };
        element.SetActive(true);
        return toggle;
    }

    static void Click(app::MToggle* toggle) { toggle->button->onClick.Raise(); }

    // Which state objects show: selected, unselected, disabled.
    static std::string Shown(const app::MToggle* toggle) {
        std::string shown;
        // A visible part adds its first letter and a hidden one a dash, so "S--" means selected
        // only and "--D" disabled only.
        for (const char* part : {"Selected", "Unselected", "Disabled"})
            shown += toggle->gameObject()->Find(part)->activeSelf() ? part[0] : '-';
        return shown;
    }
};

// A free toggle can be switched off by a click, while a radio toggle that is selected stays so,
// and its click is not reported unless OnCanClick is set. In both types selecting one toggle
// deselects the other, yet only the clicked one calls back: moving from A to B gives one call,
// with B and true.
TEST_F(Toggles, ClicksFollowTheTypeAndTheGroupShowsOneSelected) {
    using enum app::MToggleType;
    struct Case {
        const char* name;
        app::MToggleType type;
        bool canClick, aOn;
        const char* clicked;
        bool aAfter, bAfter;
        bool told;
    };
    const Case cases[] = {
        {"free: select", CanDontChoose, false, false, "a", true, false, true},
        {"free: unselect", CanDontChoose, false, true, "a", false, false, true},
        {"free: move the selection", CanDontChoose, false, true, "b", false, true, true},
        {"radio: select", MustChooseOne, false, false, "a", true, false, true},
        {"radio: the selected stays", MustChooseOne, false, true, "a", true, false, false},
        {"radio: accepted again", MustChooseOne, true, true, "a", true, false, true},
        {"radio: move the selection", MustChooseOne, false, true, "b", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new parent for each case keeps the toggles of earlier cases, which are still alive,
        // out of the group.
        row = &Element("Row", *canvas, {600, 100});
        app::MToggle* a = Make("A", c.type, c.aOn);
        app::MToggle* b = Make("B", c.type);
        a->OnCanClick = c.canClick;
        harness.Frame();
        // Drops whatever was reported while the toggles started, so only the click is counted.
        clicks.clear();
        app::MToggle* clicked = c.clicked[0] == 'a' ? a : b;
        Click(clicked);
        EXPECT_EQ(a->On, c.aAfter);
        EXPECT_EQ(b->On, c.bAfter);
        EXPECT_EQ(Shown(a), c.aAfter ? "S--" : "-U-");
        EXPECT_EQ(Shown(b), c.bAfter ? "S--" : "-U-");
        ASSERT_EQ(clicks.size(), c.told ? 1u : 0u);
        if (c.told) {
            EXPECT_EQ(clicks[0].first, clicked);
            EXPECT_EQ(clicks[0].second, clicked->On);
        }
    }
}

// A and B share a group; C differs by number and D by parent. Clicking B may therefore deselect A
// alone.
TEST_F(Toggles, GroupsAreKeptApartByParentAndNumber) {
    SceneObject* firstRow = row;
    app::MToggle* a = Make("A", app::MToggleType::CanDontChoose, true);
    app::MToggle* b = Make("B", app::MToggleType::CanDontChoose);
    app::MToggle* otherGroup = Make("C", app::MToggleType::CanDontChoose, true, 1);
    row = &Element("Row2", *canvas, {600, 100});
    app::MToggle* otherParent = Make("D", app::MToggleType::CanDontChoose, true);
    harness.Frame();
    EXPECT_TRUE(a->On && otherGroup->On && otherParent->On) << "each starts selected in its own group";

    Click(b);
    EXPECT_FALSE(a->On);
    EXPECT_TRUE(otherGroup->On);
    EXPECT_TRUE(otherParent->On);

    // Closing the selected toggle selects no other in its place, so a group can be left without a
    // selection.
    b->Close();
    EXPECT_EQ(Shown(a), "-U-");
    EXPECT_EQ(Shown(b), "-U-");

    // A destroyed toggle leaves its group; the registry forgets an emptied parent.
    engine::Destroy(a->gameObject());
    harness.Frame();
    // Only B is left in group 0, since A has been removed.
    EXPECT_EQ(app::MToggle::toggles().at(firstRow->transform()).at(0).size(), 1u);
    // Taken before the row is destroyed and used afterwards only as a key to look up, not to reach
    // the object.
    const engine::Transform* secondRow = row->transform();
    engine::Destroy(row);
    harness.Frame();
    EXPECT_FALSE(app::MToggle::toggles().contains(secondRow));
    // Group 0 still holds B and group 1 holds C.
    EXPECT_EQ(app::MToggle::toggles().at(firstRow->transform()).size(), 2u)
        << "the first row keeps both groups";
}

// Disabling hides the selection but does not change it: On stays true and the click is dropped
// without a callback, so enabling again brings the selected look back.
TEST_F(Toggles, ADisabledToggleShowsOnlyItsDisabledObjectsAndIgnoresClicks) {
    app::MToggle* a = Make("A", app::MToggleType::CanDontChoose, true);
    harness.Frame();
    a->SetDisable(true);
    EXPECT_EQ(Shown(a), "--D");
    Click(a);
    EXPECT_TRUE(a->On);
    EXPECT_TRUE(clicks.empty());
    a->SetDisable(false);
    EXPECT_EQ(Shown(a), "S--");
}

// A text that fits whole is left as it is. Otherwise it is cut three characters before the last
// that fits, and the ellipsis follows: 30 that fit keep 27, 4 keep one, and 3 keep none. When not
// even one line fits, the count stops at zero and only the ellipsis is shown.
TEST_F(WidgetTest, TextWithEllipsisCutsThreeCharactersBeforeWhatFits) {
    struct Case {
        int fontSize;
        float height;
        std::string text, shown;
    };
    const std::string thirty(30, 'x');
    const Case cases[] = {
        {20, 24, thirty, thirty},                            // exactly 30 fit in 300
        {20, 24, thirty + "yz", std::string(27, 'x') + "…"}, // 30 of 32 fit
        {100, 120, "abcdef", "…"},                           // 3 fit
        {150, 180, "abcdef", "a…"},                          // 4 fit
        {20, 10, "abc", "…"},                                // lower than a line
    };
    SceneObject& element = Element("Label", *canvas, {100, 10});
    auto* label = element.AddComponent<engine::Text>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        label->fontSize = c.fontSize;
        // Only the height varies between the cases; the width of the label stays at 100.
        engine::RectTransform::Of(element).SetSizeDelta({100, c.height});
        app::MToggle::SetTextWithEllipsis(*label, c.text);
        EXPECT_EQ(label->text, c.shown);
    }
}

// The labels are added after the toggle has woken, so SetValue must look for them when it is
// called. The search has to include inactive objects, or a label inside a hidden part would show
// an old text once that part appears.
TEST_F(Toggles, SetValueReachesEveryLabelHiddenOnesToo) {
    app::MToggle* a = Make("A", app::MToggleType::CanDontChoose);
    SceneObject& hidden = Element("Hidden", *a->gameObject(), {100, 30});
    hidden.SetActive(false);
    auto* shown = Element("Shown", *a->gameObject(), {100, 30}).AddComponent<engine::Text>();
    auto* inHidden = Element("Label", hidden, {100, 30}).AddComponent<engine::Text>();
    a->SetValue("Sofa");
    EXPECT_EQ(shown->text, "Sofa");
    EXPECT_EQ(inHidden->text, "Sofa");
}

} // namespace
