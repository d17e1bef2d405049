/*
 * Lays out real widgets on a canvas and checks two list components by the positions of their
 * children. The stacked list places blocks under each other by their stated heights, asks its
 * owner for more when a drag has led to the bottom, and reports the content's position against a
 * limit. The grid wraps chips into rows after a delay. Both act over frames, so the tests move or
 * add elements first and then let the harness run.
 */
#include "WidgetFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/ScrollRect.h"
#include "shell/BaseScroolViewItem.h"
#include "shell/MSGrid.h"
#include "shell/MScrollView.h"

#include <vector>

namespace {

using engine::SceneObject;
using engine::Vector2;

// InitHight does nothing, so the height a test assigns is not replaced there.
struct Block : app::BaseScroolViewItem {
    void InitHight() override {}
};

// A 200 high view over a content hanging from its top, with blocks 100, 50 and 80 high and a
// child that is no block, all at y = 0.
struct StackedList : WidgetTest {
    engine::ScrollRect* scroll = nullptr;
    engine::RectTransform* content = nullptr;
    app::MScrollView* list = nullptr;
    std::vector<bool> answers; // what OnScrollEnd answers, in turn
    int asked = 0;

    StackedList() {
        SceneObject& view = Element("View", *canvas, {200, 200});
        view.AddComponent<engine::Image>();
        scroll = view.AddComponent<engine::ScrollRect>();
        scroll->horizontal = false;
        // Without inertia the content stays where ScrollTo puts it instead of gliding on.
        scroll->inertia = false;
        content = &engine::RectTransform::Of(Element("Content", view, {0, 0}));
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({1, 1});
        content->SetPivot({0.5f, 1});
        content->SetAnchoredPosition({0, 0});
        scroll->content = content;
        // Each element is 10 high while its block states another height, so a layout that used the
        // element's size would fail.
        for (float height : {100.0f, 50.0f, 80.0f})
            Element("Block", *content->gameObject(), {200, 10}).AddComponent<Block>()->height = height;
        Element("Plain", *content->gameObject(), {200, 10});
        list = view.AddComponent<app::MScrollView>();
        // at() throws when the list asks more often than a test has given answers, so an
        // unexpected question cannot go unnoticed.
        list->OnScrollEnd = [this](engine::ScrollRect&) { return answers.at(asked++); };
        harness.Frame();
    }

    std::vector<float> ChildYs() const {
        std::vector<float> ys;
        for (int i = 0; i < content->transform()->childCount(); ++i)
            ys.push_back(content->transform()->GetChild(i)->localPosition.y);
        return ys;
    }

    // A drag (or only a movement) to the content position y from the top.
    void ScrollTo(float y, bool drag) {
        if (drag) list->OnBeginDrag({});
        content->SetAnchoredPosition({0, y});
        harness.Frame();
    }
};

// Each child drops by the sum of the heights above it: 0, 100, 150, and 230 for the plain one. The
// offsets are added to the current positions, so a second call doubles them to -200, -300 and
// -460, and needCalcult must be cleared to keep a finished layout in place.
TEST_F(StackedList, StacksBlocksByTheirHeights) {
    EXPECT_EQ(ChildYs(), (std::vector<float>{0, -100, -150, -230})) << "a child without a block counts 0";
    EXPECT_FLOAT_EQ(content->rect().height, 230);
    list->ChangeContont();
    EXPECT_EQ(ChildYs(), (std::vector<float>{0, -200, -300, -460})) << "moved again from where they stood";
    list->needCalcult = false;
    list->ChangeContont();
    EXPECT_EQ(ChildYs()[1], -200);
}

// A question needs both a drag and an arrival at the bottom, and it uses the drag up: returning to
// 30 without a new one asks nothing. The owner's true keeps Enable set for the next drag, while
// false clears it, after which even a dragged arrival stays silent until Enable is set again.
TEST_F(StackedList, TheBottomAsksTheOwnerWhoseAnswerRearmsIt) {
    answers = {true, false};
    ScrollTo(30, false);
    EXPECT_EQ(asked, 0) << "not without a drag";
    ScrollTo(0, true);
    ScrollTo(30, false);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(list->Enable);
    ScrollTo(0, false);
    ScrollTo(30, false);
    EXPECT_EQ(asked, 1) << "a new drag is needed";
    ScrollTo(0, true);
    ScrollTo(30, false);
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(list->Enable) << "answered false";
    ScrollTo(0, true);
    ScrollTo(30, false);
    EXPECT_EQ(asked, 2);

    // Without an owner the first end turns detection off for good.
    list->OnScrollEnd = nullptr;
    list->Enable = true;
    ScrollTo(0, true);
    ScrollTo(30, false);
    EXPECT_FALSE(list->Enable);
}

// The three movements put the local y at 110, 120 and 130, so standing exactly on the limit of 120
// counts as over it. The last two reports are equal, which shows that the list tells the state on
// each movement and not just on a change.
TEST_F(StackedList, TellsWhetherTheContentHasPassedTheLimit) {
    std::vector<bool> told;
    list->limit = 120; // the content's local y is 100 at the top
    list->OnScrollOverLimit = [&](bool over) { told.push_back(over); };
    answers = {true};
    ScrollTo(10, false);
    ScrollTo(20, false);
    ScrollTo(30, false);
    EXPECT_EQ(told, (std::vector<bool>{false, true, true}));
}

// A chip's width goes to both its element and its preferred width; a hidden chip takes no place in
// the grid.
struct Chip {
    float width;
    bool active = true;
};

// Each chip uses its width plus 10, also at the end of a row. Three chips of 100 need 330 of the
// 300 available, so the third wraps; two of 145 need 310 and wrap, though 145 + 10 + 145 would
// fit. A chip of 400 wraps even from the first row, which stays empty, so the next stands at -80
// and the height is three rows of 30 + 10, or 120.
TEST_F(WidgetTest, GridWrapsChipsCountingTheTrailingSpacing) {
    struct Case {
        const char* name;
        std::vector<Chip> chips;
        std::vector<Vector2> at; // of the active chips
        float height;
    };
    const Case cases[] = {
        {"third chip wraps", {{100}, {100}, {100}}, {{0, 0}, {110, 0}, {0, -40}}, 80},
        {"fits only without the spacing", {{145}, {145}}, {{0, 0}, {0, -40}}, 80},
        {"wider than the grid", {{400}, {50}}, {{0, -40}, {0, -80}}, 120},
        {"hidden chips skipped", {{100}, {280, false}, {100}}, {{0, 0}, {110, 0}}, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& holder = Element("Grid", *canvas, {300, 100});
        holder.AddComponent<engine::LayoutElement>()->preferredWidth = 1000; // its own size is no chip
        auto* grid = holder.AddComponent<app::MSGrid>();
        grid->spacingx = 10;
        grid->spacingy = 10;
        int finished = 0;
        grid->OnSortFinish = [&] { ++finished; };
        std::vector<SceneObject*> active;
        for (const Chip& chip : c.chips) {
            SceneObject& element = Element("Chip", holder, {chip.width, 30});
            auto* size = element.AddComponent<engine::LayoutElement>();
            size->preferredWidth = chip.width;
            size->preferredHeight = 30;
            // A position that no layout gives, so that a chip not yet placed can be told from one
            // placed at 0.
            element.transform()->localPosition = {-1, -1, 0};
            element.SetActive(chip.active);
            if (chip.active) active.push_back(&element);
        }
        grid->SortItem();
        harness.Advance(0.4);
        EXPECT_EQ(finished, 0) << "waits half a second";
        EXPECT_FLOAT_EQ(active[0]->transform()->localPosition.x, -1);
        harness.Advance(0.2);
        EXPECT_EQ(finished, 1);
        // Stops here on a mismatch, since the loop below indexes both lists with the same counter.
        ASSERT_EQ(active.size(), c.at.size());
        for (std::size_t i = 0; i < active.size(); ++i) {
            EXPECT_FLOAT_EQ(active[i]->transform()->localPosition.x, c.at[i].x) << i;
            EXPECT_FLOAT_EQ(active[i]->transform()->localPosition.y, c.at[i].y) << i;
        }
        EXPECT_FLOAT_EQ(grid->width, 300);
        EXPECT_FLOAT_EQ(grid->height, c.height);
        engine::Destroy(&holder);
    }
}

} // namespace
