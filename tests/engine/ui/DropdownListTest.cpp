/*
 * Opens a dropdown's list with a click, checks the items built for its options, and picks one. The
 * fixture prepares a dropdown with three options and the second one chosen, and records the values
 * it reports.
 */
#include "UiFixture.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <vector>

namespace {

struct DropdownList : UiTest {
    engine::Dropdown* dropdown = nullptr;
    std::vector<int> reported;

    DropdownList() {
        canvas->AddComponent<engine::EventSystem>();
        dropdown = Element<engine::Dropdown>("Dropdown", canvas, {0, 0}, {400, 80});
        // The dropdown is created without an image of its own, and the click needs a graphic to
        // hit.
        dropdown->gameObject()->AddComponent<engine::Image>();
        dropdown->AddOptions({"a", "b", "c"});
        dropdown->SetValueWithoutNotify(1);
        dropdown->onValueChanged.Add([this](int v) { reported.push_back(v); });
        harness.Frame();
    }

    // Looks the list up anew on each call, so it gives null once the list is gone.
    engine::SceneObject* Content() const {
        return dropdown->gameObject()->Find(engine::Dropdown::contentPath);
    }
};

TEST_F(DropdownList, ClickOpensTheOptionsAndChoosingOneClosesIt) {
    ASSERT_TRUE(engine::EventSystem::current()->Click(dropdown->gameObject()));
    ASSERT_TRUE(dropdown->IsExpanded());
    engine::SceneObject* content = Content();
    ASSERT_NE(content, nullptr);
    // The template and one item for each of the three options.
    ASSERT_EQ(content->transform()->childCount(), 4);
    EXPECT_FALSE(content->transform()->GetChild(0)->gameObject()->activeSelf()) << "the item template";
    for (int k = 0; k < 3; ++k) {
        engine::SceneObject& item = *content->transform()->GetChild(k + 1)->gameObject();
        EXPECT_EQ(item.GetComponentInChildren<engine::Text>()->text, dropdown->options()[k].text);
        // Only the item of the current value, index 1, starts switched on.
        EXPECT_EQ(item.GetComponent<engine::Toggle>()->isOn(), k == 1);
    }
    dropdown->Show(); // open already: no second list
    EXPECT_EQ(Content()->transform()->childCount(), 4);

    // The template is child 0, so child 3 is the option with index 2.
    ASSERT_TRUE(engine::EventSystem::current()->Click(content->transform()->GetChild(3)->gameObject()));
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(reported, std::vector<int>{2});
    EXPECT_FALSE(dropdown->IsExpanded());
    // The dropdown counts as closed at once, but its list is only sure to be gone after a frame.
    harness.Frame();
    EXPECT_EQ(Content(), nullptr);
}

} // namespace
