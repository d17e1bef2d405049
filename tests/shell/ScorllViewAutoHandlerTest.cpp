/*
 * Checks a vertical text list that snaps to whole entries after a drag. The fixture builds scroll
 * view, viewport and content, with a label in the content as the template for the entries that
 * Init appends. Entry k rests at a content height of k times kSpace, and the selected entry is the
 * bold one, so the tests read the state from Y and BoldEntries.
 */
#include "shell/ScorllViewAutoHandler.h"

#include "WidgetFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::SceneObject;

constexpr float kSpace = 60;

// A text list (scroll view, viewport, content) whose entry template shows 10 characters.
struct TextList : WidgetTest {
    SceneObject* content = nullptr;
    app::ScorllViewAutoHandler* list = nullptr;

    TextList() {
        list = Make();
        content = list->gameObject();
        harness.Frame();
    }

    // Init appends to what a list already holds, so a test that needs a fresh list calls this
    // again.
    app::ScorllViewAutoHandler* Make() const {
        SceneObject& view = Element("List", *canvas, {200, 180});
        view.AddComponent<engine::Image>();
        auto* scroll = view.AddComponent<engine::ScrollRect>();
        scroll->horizontal = false;
        SceneObject& entries = Element("Content", Element("Viewport", view, {200, 180}), {200, 600});
        scroll->content = &engine::RectTransform::Of(entries);
        auto* label = Element("Text", entries, {100, 40}).AddComponent<engine::Text>();
        label->fontSize = 20;
        auto* made = entries.AddComponent<app::ScorllViewAutoHandler>();
        made->itemanspace = kSpace;
        return made;
    }

    float Y() const { return content->transform()->localPosition.y; }
    // Child 0 is the template, so entry k is child k + 1, and six children hold entries 0 to 4.
    engine::Text& Label(int entry) const {
        return *content->transform()->GetChild(entry + 1)->gameObject()->GetComponent<engine::Text>();
    }
    std::vector<int> BoldEntries() const {
        std::vector<int> bold;
        for (int k = 0; k + 1 < content->transform()->childCount(); ++k)
            if (Label(k).fontStyle == engine::FontStyle::Bold) bold.push_back(k);
        return bold;
    }
};

TEST_F(TextList, InitAppendsEntriesAndSelectsTheStartEntry) {
    list->Init(2, {"one", "two", "three", "a text far too long", "five"});
    ASSERT_EQ(content->transform()->childCount(), 6) << "the template stays first";
    EXPECT_EQ(Label(0).text, "one");
    EXPECT_EQ(Label(3).text, "a text fa…");
    EXPECT_EQ(list->mTempTargetIndex, 2);
    EXPECT_EQ(BoldEntries(), std::vector<int>{2});
    harness.Frame();
    EXPECT_FLOAT_EQ(Y(), 2 * kSpace);

    list->Init(0, {});
    EXPECT_EQ(content->transform()->childCount(), 6) << "an empty list changes nothing";
    EXPECT_EQ(list->mTempTargetIndex, 2);

    list->Init(1, {"six"});
    EXPECT_EQ(content->transform()->childCount(), 7);
    EXPECT_EQ(Label(5).text, "six");
}

TEST_F(TextList, AStartBeyondTheEntriesStartsOnTheFirst) {
    for (int start : {5, 7, -1}) {
        list = Make();
        content = list->gameObject();
        harness.Frame();
        list->Init(start, {"a", "b", "c", "d", "e"});
        EXPECT_EQ(list->mTempTargetIndex, 0) << start;
        EXPECT_EQ(BoldEntries(), std::vector<int>{0}) << start;
    }
}

TEST_F(TextList, ADragSnapsByTheNearerWholeNumberOfEntries) {
    struct Case {
        float offset;
        int entry;
    };
    // From entry 2 of 5: half an entry rounds away from the start; the ends hold.
    const Case cases[] = {{90, 4}, {-90, 0}, {29.9f, 2}, {30, 3}, {-30, 1}, {0, 2}, {600, 4}, {-600, 0}};
    list->Init(2, {"a", "b", "c", "d", "e"});
    harness.Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        // Puts position and index back to entry 2, since the case before has moved both.
        content->transform()->localPosition.y = 2 * kSpace;
        list->mTempTargetIndex = 2;
        list->OnBeginDrag({});
        content->transform()->localPosition.y += c.offset;
        list->OnEndDrag({});
        EXPECT_EQ(list->mTempTargetIndex, c.entry);
        EXPECT_EQ(BoldEntries(), std::vector<int>{c.entry}) << "the start entry back to normal";
        harness.Advance(0.6);
        EXPECT_FLOAT_EQ(Y(), kSpace * static_cast<float>(c.entry));
        // Setting the index by hand does not move the bold style, so that is put back here too.
        // Entry 2 comes last: when a case ends on entry 2, the other order would leave it normal.
        Label(c.entry).fontStyle = engine::FontStyle::Normal;
        Label(2).fontStyle = engine::FontStyle::Bold;
    }
}

TEST_F(TextList, TheSnapOvershootsAndSettlesBack) {
    list->Init(0, {"a", "b", "c"});
    harness.Frame();
    list->OnBeginDrag({});
    // 40 is two thirds of an entry, so the snap goes on to entry 1 at 60 instead of back to 0.
    content->transform()->localPosition.y = 40;
    list->OnEndDrag({});
    float highest = 0;
    for (int frame = 0; frame < 20; ++frame) {
        harness.Frame();
        highest = std::max(highest, Y());
    }
    EXPECT_GT(highest, kSpace);
    EXPECT_FLOAT_EQ(Y(), kSpace);
}

} // namespace
