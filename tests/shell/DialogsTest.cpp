#include "tests/shell/ShellFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "shell/MessageNoTitle.h"
#include "shell/WarningWindowClicked.h"

#include <string>

namespace {

using engine::Ref;
using engine::SceneObject;

std::string LabelOf(SceneObject* element) {
    return element->GetComponentInChildren<engine::Text>()->text;
}

TEST_F(ShellTest, MessageNoTitleCallsThePressedButtonsCallbackAndCloses) {
    struct Case {
        const char* button;
        std::string called;
    };
    for (const Case& c : {Case{"Button_Cancle", "cancle"}, Case{"Button_GoOn", "ok"}}) {
        SCOPED_TRACE(c.button);
        std::string called;
        auto* dialog = app::MessageNoTitle::Show("tip_exitEditor", "quit", "continueDesign", parent(),
                                                 [&] { called += "cancle"; }, [&] { called += "ok"; });
        ASSERT_NE(dialog, nullptr);
        Ref<SceneObject> object(dialog->gameObject());
        EXPECT_EQ(object->transform()->GetSiblingIndex(), parent()->childCount() - 1);
        EXPECT_EQ(dialog->Text_Contont->text, "tip_exitEditor!");
        EXPECT_EQ(LabelOf(dialog->Button_Cancle->gameObject()), "quit!");
        EXPECT_EQ(LabelOf(dialog->Button_GoOn->gameObject()), "continueDesign!");

        ASSERT_TRUE(Tap(object->Find(c.button)));
        EXPECT_EQ(called, c.called);
        harness.Frame();
        EXPECT_FALSE(object);
    }
}

TEST_F(ShellTest, MessageNoTitleWithoutCallbacksStillCloses) {
    Ref<SceneObject> object(app::MessageNoTitle::Show("a", "b", "c", parent(), nullptr, nullptr)->gameObject());
    ASSERT_TRUE(Tap(object->Find("Button_GoOn")));
    harness.Frame();
    EXPECT_FALSE(object);
}

TEST_F(ShellTest, BackdropWithoutSubscribersOnlyBlocksTaps) {
    Ref<SceneObject> backdrop(engine::Resources::Instantiate("Prefabs/ClickToCancle", parent()));
    ASSERT_TRUE(Tap(backdrop.get()));
    harness.Frame();
    EXPECT_TRUE(backdrop);
}

TEST_F(ShellTest, BackdropTapRaisesOnceAndRemovesItWithWhatStandsOnIt) {
    Ref<SceneObject> backdrop(engine::Resources::Instantiate("Prefabs/ClickToCancle", parent()));
    Ref<SceneObject> onIt(SceneObject::Create("panel"));
    onIt->transform()->SetParent(backdrop->transform(), false);
    int raised = 0;
    backdrop->GetComponent<app::WarningWindowClicked>()->OnBackImageClicked.Add([&] { ++raised; });
    ASSERT_TRUE(Tap(backdrop.get()));
    EXPECT_EQ(raised, 1);
    harness.Frame();
    EXPECT_FALSE(backdrop);
    EXPECT_FALSE(onIt);
}

TEST_F(ShellTest, PanelWarningShowsItsTextAndItsButtonLeavesTheSession) {
    Ref<SceneObject> panel(engine::Resources::Instantiate("Prefabs/Panel_Warning", parent()));
    ASSERT_TRUE(panel);
    EXPECT_EQ(LabelOf(panel->Find("Panel/Text_Contont")), "loadfailed!");
    EXPECT_EQ(LabelOf(panel->Find("Panel/Button_Ok")), "quit!");
    ASSERT_TRUE(Tap(panel->Find("Panel/Button_Ok")));
    EXPECT_EQ(hub->returns, 1);
    harness.Frame();
    EXPECT_FALSE(panel);
}

} // namespace
