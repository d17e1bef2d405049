/*
 * Tests a value wheel: a scrolled column of entries, one for each number of a range, that comes to
 * rest with one entry chosen. Build sets range and value and then fills the content, which reports
 * the value with reason 0. A flick is watched until it is slow, the nearest entry is reported with
 * reason 1, and only then does the content glide onto it. The content's local y therefore stands
 * for the value: kEntry times its distance from the start of the range.
 */
#include "shell/MScrollRect.h"

#include "WidgetFixture.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "shell/MScrollItem.h"

#include <string>
#include <vector>

namespace {

using engine::SceneObject;

constexpr float kEntry = 100;

// One call of OnValueChange, kept in order so that tests can check how often the wheel reports as
// well as what.
struct Report {
    int value;
    int reason;
};

// A wheel three entries high (the empty row above, the chosen entry, the next) over a content
// that hangs from the view's top, with a centimetre entry template.
struct Wheel : WidgetTest {
    app::MScrollRect* wheel = nullptr;
    engine::ScrollRect* scroll = nullptr;
    engine::RectTransform* content = nullptr;
    std::vector<Report> reports;

    Wheel() {
        SceneObject& entry = Element("Entry", *canvas, {200, kEntry});
        Element("Label", entry, {200, kEntry}).AddComponent<engine::Text>();
        entry.AddComponent<app::MScrollItem>();
        // The template itself stays hidden; the wheel has to activate the copies it shows.
        entry.SetActive(false);

        SceneObject& view = Element("Wheel", *canvas, {200, 3 * kEntry});
        view.AddComponent<engine::Image>();
        scroll = view.AddComponent<engine::ScrollRect>();
        scroll->horizontal = false;
        content = &engine::RectTransform::Of(Element("Content", view, {0, 0}));
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({1, 1});
        content->SetPivot({0.5f, 1});
        content->SetAnchoredPosition({0, 0});
        scroll->content = content;

        wheel = view.AddComponent<app::MScrollRect>();
        wheel->scrollRectType = app::ScrollRectType::Assistant_CM;
        wheel->mItemPrefab = &entry;
        wheel->mScrollRect = scroll;
        wheel->mContainerTrans = content;
        wheel->OnValueChange = [this](int value, app::MScrollRect&, int reason) {
            reports.push_back({value, reason});
            return 0;
        };
        harness.Frame();
    }

    // Range and value must be set before RInit, which creates the entries and places the content
    // from them.
    void Build(int min, int max, int value = 0) {
        wheel->MinValue = min;
        wheel->MaxValue = max;
        wheel->SetValue(value);
        wheel->RInit();
    }

    float ContentY() const { return content->transform()->localPosition.y; }

    // A drag that lets go of the content at rest at y.
    void FlickTo(float y) {
        wheel->OnBeginDrag({});
        content->transform()->localPosition = {0, y, 0};
        wheel->OnEndDrag({});
    }
};

// The range 0 to 12 needs 13 entries, and a 14th without text and with value -1 makes the row
// below. Entry k stands at -100 * (k + 1), which leaves the first row empty. The content is thus
// 15 rows high, and value 4 puts it at 400.
TEST_F(Wheel, EntriesOfTheRangeUnderAnEmptyRowWithAnEmptyRowBelow) {
    Build(0, 12, 4);
    const auto* entries = content->transform();
    ASSERT_EQ(entries->childCount(), 14);
    for (int k = 0; k < 14; ++k) {
        SCOPED_TRACE(k);
        const SceneObject& entry = *entries->GetChild(k)->gameObject();
        EXPECT_FLOAT_EQ(entry.transform()->localPosition.y, -kEntry * static_cast<float>(k + 1));
        EXPECT_EQ(entry.activeSelf(), k <= 12);
        EXPECT_EQ(entry.GetComponent<app::MScrollItem>()->Value(), k <= 12 ? k : -1);
        EXPECT_EQ(entry.GetComponentInChildren<engine::Text>(true)->text,
                  k <= 12 ? std::to_string(k) + " cm" : "");
    }
    EXPECT_FLOAT_EQ(content->rect().height, 15 * kEntry);
    EXPECT_FLOAT_EQ(ContentY(), 4 * kEntry) << "entry 4 where entry 0 stands at rest";
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].value, 4);
    EXPECT_EQ(reports[0].reason, 0);
}

// The 14 entries of the first range are kept for the second, which needs only three for 5 to 7;
// the rest are hidden. Its height is those three plus two empty rows, and value 6 is one entry
// from the start, so y is 100.
TEST_F(Wheel, RebuildsReuseEntriesAndHideWhatIsLeftOver) {
    Build(0, 12);
    wheel->NeedChange = true;
    Build(5, 7, 6);
    EXPECT_FALSE(wheel->NeedChange);
    const auto* entries = content->transform();
    ASSERT_EQ(entries->childCount(), 14) << "no new entries for a smaller range";
    std::vector<std::string> shown; // in sibling order: the reused entries went to the end
    for (int k = 0; k < 14; ++k)
        if (const SceneObject& entry = *entries->GetChild(k)->gameObject(); entry.activeSelf())
            shown.push_back(entry.GetComponentInChildren<engine::Text>(true)->text);
    EXPECT_EQ(shown, (std::vector<std::string>{"5 cm", "6 cm", "7 cm"}));
    EXPECT_FLOAT_EQ(content->rect().height, 5 * kEntry);
    EXPECT_FLOAT_EQ(ContentY(), kEntry);

    // A range whose end lies below its start: nothing shown, a content one entry high.
    Build(5, 3, 5);
    for (int k = 0; k < 14; ++k)
        EXPECT_FALSE(entries->GetChild(k)->gameObject()->activeSelf()) << k;
    // The count for 5 to 3 is 3 - 5 + 1 = -1, and the two empty rows bring it to one row.
    EXPECT_FLOAT_EQ(content->rect().height, kEntry);
}

// Setting the value from code places the content at once, (13 - 10) * 100 = 300, and leaves
// OnValueChange alone, so an owner can call it without hearing its own change back.
TEST_F(Wheel, SetValueMovesTheContentWithoutAReport) {
    Build(10, 20);
    reports.clear();
    wheel->SetValue(13);
    EXPECT_EQ(wheel->CurrentValue(), 13);
    EXPECT_FLOAT_EQ(ContentY(), 3 * kEntry);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Wheel, FlickSettlesOnTheNearerEntryAndReportsItFirst) {
    struct Case {
        float restY;
        int value;
    };
    // Around the half-entry boundaries; past the ends the wheel keeps to its entries.
    const Case cases[] = {{0, 10},   {49.9f, 10},  {50, 11},  {140, 11},  {160, 12},
                          {260, 13}, {549.9f, 15}, {550, 15}, {1200, 15}, {-70, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.restY);
        Build(10, 15);
        reports.clear();
        FlickTo(c.restY);
        ASSERT_TRUE(harness.RunUntil([&] { return !reports.empty(); }, 1));
        EXPECT_EQ(reports[0].value, c.value);
        EXPECT_EQ(reports[0].reason, 1);
        EXPECT_EQ(wheel->CurrentValue(), c.value);
        const float target = kEntry * static_cast<float>(c.value - 10);
        // At rest on an entry there is no way left to go, so the check that the report comes
        // before the glide would not hold.
        if (c.restY != target) {
            EXPECT_NE(ContentY(), target) << "reported before the content settles";
        }
        harness.Advance(2);
        EXPECT_NEAR(ContentY(), target, 0.01f);
        // The glide itself must not report again.
        EXPECT_EQ(reports.size(), 1u);
    }
}

TEST_F(Wheel, SettlingWaitsForTheFlickToSlowDown) {
    Build(0, 12);
    // Inertia is off so that the content moves only by what the loop below adds.
    scroll->inertia = false;
    reports.clear();
    wheel->OnBeginDrag({});
    wheel->OnEndDrag({});
    // 10 units a frame is 300 units per second: still flicking.
    for (int frame = 0; frame < 5; ++frame) {
        content->transform()->localPosition.y += 10;
        harness.Frame();
    }
    EXPECT_TRUE(reports.empty());
    // The first frame without movement ends the flick. The content rests at 50, exactly half an
    // entry, which rounds up to value 1.
    harness.Frame();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].value, 1) << "at rest at 50";

    // A drag that begins while it settles stops it where it is.
    const float at = ContentY();
    wheel->OnBeginDrag({});
    harness.Advance(1);
    EXPECT_FLOAT_EQ(ContentY(), at);
}

TEST_F(Wheel, AHardFlickGlidesToTheEndAndSettlesOnTheLastValue) {
    // Touches reach the wheel through the event system here, unlike in the tests that call the
    // drag handlers directly.
    canvas->AddComponent<engine::EventSystem>();
    Build(0, 12);
    reports.clear();
    // 100 pixels a frame upwards: 200 units, 6000 units per second.
    const engine::Vector2 start{512, 1024};
    engine::Input::BeginTouch(0, start);
    harness.Frame();
    for (int step = 1; step <= 3; ++step) {
        engine::Input::MoveTouch(0, start + engine::Vector2(0, 100.0f * static_cast<float>(step)));
        harness.Frame();
    }
    // The finger lifts while the content is still fast, so inertia has to carry it on to the end
    // of the range.
    engine::Input::EndTouch(0);
    harness.Frame();
    ASSERT_TRUE(harness.RunUntil([&] { return !reports.empty(); }, 5));
    EXPECT_EQ(reports[0].value, 12) << "the view's bounds stop the content at the last entry";
    harness.Advance(2);
    EXPECT_NEAR(ContentY(), 12 * kEntry, 0.01f);
    EXPECT_EQ(reports.size(), 1u);
}

// 230 is nearest to the entry at 200. A frame of 0.2 seconds is long enough to cover the whole
// remaining way, and the content must land exactly on the entry without running past it.
TEST_F(Wheel, ALongFrameJumpsStraightToTheTarget) {
    Build(0, 12);
    FlickTo(230);
    harness.Frame(); // the first frame measures the speed
    harness.runtime().Frame(0.2);
    EXPECT_FLOAT_EQ(ContentY(), 200);
}

} // namespace
