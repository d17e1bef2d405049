/*
 * Checks small shell widgets one by one: a sliding panel, a printed tree, a rounded image, a
 * follower's size, a selection colour and a text looked up by key. Tests that need only a canvas
 * use WidgetTest, the tree needs no fixture, and the text test uses ShellTest because its fake hub
 * answers the key.
 */
#include "ShellFixture.h"
#include "WidgetFixture.h"
#include "engine/core/Debug.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "shell/ChangeButtonColor.h"
#include "shell/DropDownItemData.h"
#include "shell/ExpandedView.h"
#include "shell/ExtensionText.h"
#include "shell/MText.h"
#include "shell/RoundRect.h"

#include <string>
#include <vector>

namespace {

using engine::SceneObject;

TEST_F(WidgetTest, ExpandedViewSlidesToItsEndsWithItsToggle) {
    SceneObject& holder = Element("Expand", *canvas, {100, 100});
    auto* toggle = holder.AddComponent<engine::Toggle>();
    // Sets the start state without notifying, so the later SetIsOn(false) is a real change.
    toggle->SetIsOnWithoutNotify(true);
    auto* view = holder.AddComponent<app::ExpandedView>();
    SceneObject& panel = Element("Panel", *canvas, {100, 100});
    view->rect = &engine::RectTransform::Of(panel);
    view->image_kai = Element("Kai", holder, {10, 10}).AddComponent<engine::Image>();
    view->image_guan = Element("Guan", holder, {10, 10}).AddComponent<engine::Image>();
    harness.Frame();

    toggle->SetIsOn(false);
    EXPECT_FALSE(view->b);
    EXPECT_TRUE(view->image_kai->enabled());
    EXPECT_FALSE(view->image_guan->enabled());
    harness.Frame();
    EXPECT_NEAR(panel.transform()->localPosition.y, 1456 * 0.2f, 1e-3f) << "a fifth of the way a frame";
    harness.Advance(2);
    // EXPECT_FLOAT_EQ allows a difference of only 4 units in the last place, so the slide must
    // arrive at 1456 and not just come near it.
    EXPECT_FLOAT_EQ(panel.transform()->localPosition.y, 1456);

    toggle->SetIsOn(true);
    EXPECT_TRUE(view->image_guan->enabled());
    EXPECT_FALSE(view->image_kai->enabled());
    harness.Advance(3);
    EXPECT_FLOAT_EQ(panel.transform()->localPosition.y, 0);
}

TEST(DropDownItemData, PrintsTheTreeDepthFirst) {
    app::DropDownItemData root("Rooms", "0");
    root.childrens.emplace_back("Bedroom", "1");
    // Guest hangs under Bedroom, so it must be printed before Kitchen, though Kitchen is a direct
    // child of the root.
    root.childrens[0].childrens.emplace_back("Guest", "11");
    root.childrens.emplace_back("Kitchen", "2");
    std::vector<std::string> lines;
    const auto previous =
        engine::Debug::SetSink([&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    root.Print();
    // The sink writes to the local lines by reference, so the previous one is put back before the
    // test ends.
    engine::Debug::SetSink(previous);
    EXPECT_EQ(lines, (std::vector<std::string>{"Rooms  0", "Bedroom  1", "Guest  11", "Kitchen  2"}));
}

TEST_F(WidgetTest, RoundRectGivesItsImageARoundMaskMaterial) {
    SceneObject& element = Element("Round", *canvas, {200, 100});
    auto* image = element.AddComponent<engine::Image>();
    image->color = engine::Color(0.2f, 0.4f, 0.6f, 0.8f);
    auto* round = element.AddComponent<app::RoundRect>();
    round->_RoundRadius = 0.25f;
    harness.Frame();
    ASSERT_TRUE(image->material);
    EXPECT_EQ(image->material->shader(), "Common/RoundMask");
    EXPECT_FLOAT_EQ(image->material->GetColor("_Color").b, 0.6f);
    EXPECT_FLOAT_EQ(image->material->GetColor("_Color").a, 0.8f);
    // _Aspect is height divided by width: 100 / 200 here, and 300 / 100 after the resize below.
    EXPECT_FLOAT_EQ(image->material->GetFloat("_Aspect"), 0.5f);
    EXPECT_FLOAT_EQ(image->material->GetFloat("_RoundRadius"), 0.25f);

    engine::RectTransform::Of(element).SetSizeDelta({100, 300});
    // This call alone must bring the material up to the new size, as no frame runs before the
    // check.
    round->SetRadius();
    EXPECT_FLOAT_EQ(image->material->GetFloat("_Aspect"), 3);
}

TEST_F(WidgetTest, MTextSizesItsFollower) {
    SceneObject& element = Element("Label", *canvas, {240, 36});
    element.AddComponent<engine::Text>();
    auto* text = element.AddComponent<app::MText>();
    SceneObject& follower = Element("Back", *canvas, {10, 10});
    text->widthChangeEffectObject = &follower;
    harness.Frame();
    // The follower starts at 10 by 10, so both width and height have to be taken over from the 240
    // by 36 label.
    text->SetEffectObjectSize();
    EXPECT_FLOAT_EQ(engine::RectTransform::Of(follower).rect().width, 240);
    EXPECT_FLOAT_EQ(engine::RectTransform::Of(follower).rect().height, 36);
}

TEST_F(WidgetTest, ChangeButtonColorLightsTheSelectedButton) {
    auto* events = canvas->AddComponent<engine::EventSystem>();
    SceneObject& button = Element("Button", *canvas, {100, 100});
    button.AddComponent<app::ChangeButtonColor>();
    auto* image = Element("Image", button, {50, 50}).AddComponent<engine::Image>();
    harness.Frame();
    EXPECT_FLOAT_EQ(image->color.r, 0.47f);
    EXPECT_FLOAT_EQ(image->color.a, 1);
    events->SetSelectedGameObject(&button);
    harness.Frame();
    EXPECT_FLOAT_EQ(image->color.r, 1);
}

TEST_F(ShellTest, ExtensionTextShowsItsKeysTextWhenShown) {
    SceneObject* element = SceneObject::Create("Label");
    // Inactive while it is built, so the component first becomes active with its key in place and
    // must fill the text at that moment, without a frame.
    element->SetActive(false);
    auto* label = element->AddComponent<engine::Text>();
    label->text = "template";
    auto* text = element->AddComponent<app::ExtensionText>();
    text->key = "Cancel";
    element->SetActive(true);
    EXPECT_EQ(label->text, "Cancel!");

    // Active from the start and never given a key, so the text already there must stay.
    SceneObject* keyless = SceneObject::Create("Keyless");
    keyless->AddComponent<engine::Text>()->text = "template";
    keyless->AddComponent<app::ExtensionText>();
    EXPECT_EQ(keyless->GetComponent<engine::Text>()->text, "template");
}

} // namespace
