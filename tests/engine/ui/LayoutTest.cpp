/*
 * Checks where the layout groups put their children, what size they ask for, and how fitters turn
 * that size into a real one. Each test builds a layout on a 200 x 100 group, or tests a label or
 * picture by itself. Most then force a rebuild and compare positions measured from the parent's
 * top left corner. Changes to a layout take effect with a rebuild, either forced or at the end of
 * a frame, so reading positions before that would show the old state.
 */
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

#include <memory>
#include <vector>

using engine::ContentSizeFitter;
using engine::LayoutRebuilder;
using engine::RectTransform;
using engine::SceneObject;
using engine::TextAnchor;
using engine::Vector2;

namespace {

struct Layouts : UiTest {
    // A 200 x 100 element holding the layout under test.
    SceneObject* group = Element("Group", canvas, {0, 0}, {200, 100})->gameObject();

    // The children start at the same place, so any difference in position comes from the layout.
    SceneObject* Child(Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
        SceneObject* child = Element("Child", group, {0, 0}, size)->gameObject();
        RectTransform::Of(*child).SetPivot(pivot);
        return child;
    }

    // The child's top left corner from its parent's top left, in canvas units, y down; and its size.
    Vector2 TopLeft(SceneObject* child) const {
        // Corner 1 is the top left one. World y points up, so the child's y is subtracted from the
        // parent's to count downwards, and dividing by the canvas scale turns world lengths into
        // canvas units.
        const auto c = RectTransform::Of(*child).GetWorldCorners();
        const auto p = RectTransform::Of(*child->transform()->parent()->gameObject()).GetWorldCorners();
        const float scale = canvas->GetComponent<engine::Canvas>()->scaleFactor();
        return {(c[1].x - p[1].x) / scale, (p[1].y - c[1].y) / scale};
    }
    static Vector2 Size(SceneObject* element) { return RectTransform::Of(*element).rect().size(); }

    // Lays the group out at once, without waiting for the end of a frame.
    void Rebuild() { LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform::Of(*group)); }
};

void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}

TEST_F(Layouts, HorizontalLayoutRunsChildrenLeftToRightWithAlignmentPaddingAndSpacing) {
    struct Case {
        const char* what;
        TextAnchor alignment;
        engine::RectOffset padding;
        float spacing;
        Vector2 first, second;
    };
    // The children take 30 + 50 = 80 units across. Centred, the row starts at (200 - 80) / 2 = 60,
    // and the heights 10 and 20 give tops of 45 and 40. At the lower right it ends at 200 - 20 =
    // 180, so with the gap of 10 it starts at 180 - 90 = 90, and the bottoms rest at 100 - 6 = 94.
    const Case cases[] = {
        {"upper left", TextAnchor::UpperLeft, {10, 5, 7, 3}, 4, {10, 7}, {44, 7}},
        {"middle center", TextAnchor::MiddleCenter, {}, 0, {60, 45}, {90, 40}},
        {"lower right", TextAnchor::LowerRight, {10, 20, 0, 6}, 10, {90, 84}, {130, 74}},
    };
    auto* layout = group->AddComponent<engine::HorizontalLayoutGroup>();
    SceneObject* first = Child({30, 10});
    Child({70, 70})->SetActive(false); // inactive children take no room
    // A pivot in the corner shows that children are placed by their edges, wherever their pivot
    // is.
    SceneObject* second = Child({50, 20}, {0, 0});
    for (const Case& c : cases) {
        layout->childAlignment = c.alignment;
        layout->padding = c.padding;
        layout->spacing = c.spacing;
        Rebuild();
        ExpectNear(TopLeft(first), c.first, c.what);
        ExpectNear(TopLeft(second), c.second, c.what);
        ExpectNear(Size(second), {50, 20}, c.what);
        // The wanted size comes from the children, gaps and padding, not from the group's own 200
        // x 100.
        ExpectNear(
            layout->preferredSize(),
            {80 + c.spacing + c.padding.horizontal(), 20.0f + static_cast<float>(c.padding.vertical())},
            c.what);
    }
}

TEST_F(Layouts, VerticalLayoutStacksChildrenTopDown) {
    auto* layout = group->AddComponent<engine::VerticalLayoutGroup>();
    layout->childAlignment = TextAnchor::UpperCenter;
    layout->spacing = 5;
    layout->padding.top = 10;
    SceneObject* first = Child({30, 10});
    SceneObject* second = Child({50, 20});
    Rebuild();
    // Centred across, (200 - 30) / 2 = 85. The second child starts below the first at 10 + 10 + 5
    // = 25.
    ExpectNear(TopLeft(first), {85, 10}, "first");
    ExpectNear(TopLeft(second), {75, 25}, "second");
    // As wide as the widest child, and 10 + 10 + 5 + 20 = 45 high.
    ExpectNear(layout->preferredSize(), {50, 45}, "preferred");
    ExpectNear(layout->preferredSize(), LayoutRebuilder::PreferredSize(*group), "as the fitters see it");
}

TEST_F(Layouts, GridFillsFixedColumnsRowByRowWithCellsOfOneSize) {
    auto* grid = group->AddComponent<engine::GridLayoutGroup>();
    grid->constraintCount = 2;
    grid->cellSize = {40, 30};
    grid->spacing = {10, 5};
    grid->padding.left = 4;
    grid->padding.top = 6;
    std::vector<SceneObject*> cells;
    // The children differ in width, and none has the size of a cell, so the check below proves
    // that the grid resizes them.
    for (int i = 0; i < 5; ++i)
        cells.push_back(Child({15.0f + i, 25}));
    Rebuild();
    for (int i = 0; i < 5; ++i) {
        // Columns are 40 + 10 = 50 apart and rows 30 + 5 = 35, so the last cell, index 4, lies in
        // column 0 of row 2 at (4, 76).
        ExpectNear(TopLeft(cells[i]), {4.0f + (i % 2) * 50, 6.0f + (i / 2) * 35}, "cell");
        ExpectNear(Size(cells[i]), {40, 30}, "cell size");
    }
    // Five cells in two columns need three rows, the last one half empty.
    ExpectNear(grid->preferredSize(), {2 * 40 + 10 + 4, 3 * 30 + 2 * 5 + 6}, "preferred");

    // Fewer children than columns are centred as the run they make; no columns is one.
    for (int i = 1; i < 5; ++i)
        cells[i]->SetActive(false);
    grid->padding = {};
    grid->childAlignment = TextAnchor::MiddleCenter;
    Rebuild();
    // The single cell is centred by itself at (200 - 40) / 2 = 80, not as the first of two
    // columns.
    ExpectNear(TopLeft(cells[0]), {80, 35}, "one child, centred");
    grid->constraintCount = 0;
    cells[1]->SetActive(true);
    Rebuild();
    // Two cells in one column are 65 high and start at 17.5, so the second lies at 17.5 + 35 =
    // 52.5.
    ExpectNear(TopLeft(cells[1]), {80, 52.5f}, "one column");
}

TEST_F(Layouts, FittersSizeFromTheInsideOutAtOnceAndAtTheEndOfTheFrame) {
    // A chip: a row with padding around a label, both fitted to what they hold.
    auto* row = group->AddComponent<engine::HorizontalLayoutGroup>();
    row->padding = {20, 20, 5, 5};
    auto* chipFit = group->AddComponent<ContentSizeFitter>();
    chipFit->horizontalFit = chipFit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    auto* label = Element<engine::Text>("Label", group, {0, 0}, {1, 1});
    label->fontSize = 20;
    label->text = "abc";
    auto* labelFit = label->gameObject()->AddComponent<ContentSizeFitter>();
    labelFit->horizontalFit = labelFit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;

    // The label has to be sized before the row around it can be: 30 x 24 for the text, then 40
    // more across and 10 more down for the padding.
    Rebuild();
    ExpectNear(Size(label->gameObject()), {30, 24}, "label");
    ExpectNear(Size(group), {70, 34}, "chip");
    ExpectNear(TopLeft(label->gameObject()), {20, 5}, "label in the chip");

    label->text = "abc中";
    Rebuild();
    ExpectNear(Size(group), {90, 34}, "rebuilt at once");

    label->text = "a";
    // No forced rebuild here: the frame has to notice the changed text by itself.
    harness.Frame();
    ExpectNear(Size(group), {50, 34}, "rebuilt at the end of the frame");

    // A fitter sizes only the axes it fits; a LayoutElement's preferred size wins over the text's.
    labelFit->verticalFit = ContentSizeFitter::FitMode::Unconstrained;
    label->fontSize = 40;
    label->gameObject()->AddComponent<engine::LayoutElement>()->preferredWidth = 99;
    Rebuild();
    // The width comes from the layout element. The larger font would need more height, but with
    // that axis unfitted the old 24 stays.
    ExpectNear(Size(label->gameObject()), {99, 24}, "layout element and unfitted height");
}

TEST_F(Layouts, AFittedListGrowsWithItsActiveItems) {
    auto* list = group->AddComponent<engine::VerticalLayoutGroup>();
    list->spacing = 10;
    list->padding.top = 5;
    auto* fit = group->AddComponent<ContentSizeFitter>();
    fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    std::vector<SceneObject*> tiles{Child({100, 50}), Child({100, 50}), Child({100, 50})};
    Rebuild();
    // Three tiles, two gaps and the top padding: 150 + 20 + 5 = 175. The width stays 200, as only
    // the height is fitted.
    ExpectNear(Size(group), {200, 175}, "three tiles");
    tiles[1]->SetActive(false);
    Rebuild();
    ExpectNear(Size(group), {200, 115}, "two tiles");
    // With the second tile out, the third follows the first at 5 + 50 + 10 = 65.
    ExpectNear(TopLeft(tiles[2]), {0, 65}, "the third moves up");
}

TEST_F(Layouts, TextPreferredSizeFollowsTheTextMeasure) {
    struct Case {
        const char* what;
        const char* text;
        float boxWidth;
        engine::HorizontalWrapMode wrap;
        Vector2 preferred;
    };
    // At size 20 a Latin letter measures 10 across, a Chinese character 20, and a line is 24 high.
    // Wrapping "abcd" at 25 gives two lines and so a height of 48, but the preferred width remains
    // the 40 of the unbroken line.
    const Case cases[] = {
        {"one line", "abc", 100, engine::HorizontalWrapMode::Wrap, {30, 24}},
        {"widest of two lines", "ab\n中文", 100, engine::HorizontalWrapMode::Wrap, {40, 48}},
        {"wrapped at its width", "abcd", 25, engine::HorizontalWrapMode::Wrap, {40, 48}},
        {"overflowing", "abcd", 25, engine::HorizontalWrapMode::Overflow, {40, 24}},
        {"empty", "", 100, engine::HorizontalWrapMode::Wrap, {0, 0}},
    };
    auto* label = Element<engine::Text>("Label", canvas, {0, 0}, {100, 100});
    label->fontSize = 20;
    for (const Case& c : cases) {
        label->text = c.text;
        label->horizontalOverflow = c.wrap;
        // The box width is set before measuring because the wrapped height depends on it.
        RectTransform::Of(*label->gameObject()).SetSizeDelta({c.boxWidth, 100});
        ExpectNear({label->preferredWidth(), label->preferredHeight()}, c.preferred, c.what);
    }
}

TEST_F(Layouts, RawImageNativeSizeIsItsTextureSize) {
    auto* image = Element<engine::RawImage>("Picture", group, {0, 0}, {10, 10});
    RectTransform& rect = RectTransform::Of(*image->gameObject());
    rect.SetAnchorMin({0.25f, 0});
    rect.SetAnchorMax({1, 1}); // stretched: the size follows the parent until native
    image->SetNativeSize();
    // The anchors span three quarters of the parent's 200 and all of its 100, and the element adds
    // its own 10 to each.
    ExpectNear(rect.rect().size(), {200 * 0.75f + 10, 110}, "no texture: unchanged");

    image->texture = std::make_shared<engine::Texture2D>(64, 32);
    image->SetNativeSize();
    ExpectNear(rect.rect().size(), {64, 32}, "native");
    // The upper anchor has moved onto the lower one, so the size no longer follows the parent.
    ExpectNear(rect.anchorMax(), {0.25f, 0}, "anchors together");
}

} // namespace
