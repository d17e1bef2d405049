/*
 * Checks that a dropdown reports a chosen entry even when it is already the current one, and that
 * clearing AlwaysCallback limits the reports to real changes. The fixture builds a dropdown of
 * three entries set to entry 1 and gathers the reported values in a vector. Choose drives it with
 * real taps, so opening, choosing and closing are tested together.
 */
#include "shell/ReselectDropdown.h"

#include "WidgetFixture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

#include <vector>

namespace {

using engine::SceneObject;

struct Reselect : WidgetTest {
    app::ReselectDropdown* dropdown = nullptr;
    std::vector<int> reported;

    Reselect() {
        canvas->AddComponent<engine::EventSystem>();
        SceneObject& element = Element("Dropdown", *canvas, {400, 80});
        element.AddComponent<engine::Image>();
        dropdown = element.AddComponent<app::ReselectDropdown>();
        dropdown->AddOptions({"a", "b", "c"});
        // Set before the listener is added, so reported starts empty and entry 1 is the current
        // one in both tests.
        dropdown->SetValueWithoutNotify(1);
        dropdown->onValueChanged.Add([this](int v) { reported.push_back(v); });
        harness.Frame();
    }

    static bool Tap(SceneObject* element) { return engine::EventSystem::current()->Click(element); }
    // Child 0 of the content is not an entry, so entry 0 is child 1.
    SceneObject* Entry(int index) const {
        return dropdown->gameObject()
            ->Find(engine::Dropdown::contentPath)
            ->transform()
            ->GetChild(index + 1)
            ->gameObject();
    }

    // Opens the list with a tap and chooses an entry with another.
    void Choose(int index) {
        // A failed ASSERT_TRUE leaves only this helper; the calling test still goes on to its own
        // checks.
        ASSERT_TRUE(Tap(dropdown->gameObject()));
        ASSERT_TRUE(dropdown->IsExpanded());
        for (int k = 0; k < 3; ++k)
            EXPECT_FALSE(Entry(k)->GetComponent<engine::Toggle>()->isOn()) << "all entries start off";
        ASSERT_TRUE(Tap(Entry(index)));
        EXPECT_FALSE(dropdown->IsExpanded());
        harness.Frame();
    }
};

TEST_F(Reselect, ChoosingTheCurrentEntryReportsItOnce) {
    Choose(1);
    EXPECT_EQ(reported, std::vector<int>{1});
    Choose(2);
    EXPECT_EQ(reported, (std::vector<int>{1, 2}));
    EXPECT_EQ(dropdown->value(), 2);
}

TEST_F(Reselect, WithoutAlwaysCallbackOnlyAChangeIsReported) {
    dropdown->AlwaysCallback = false;
    Choose(1);
    EXPECT_TRUE(reported.empty());
    Choose(0);
    EXPECT_EQ(reported, std::vector<int>{0});
}

} // namespace
