/*
 * Opens the shell's dialogs, warning panels and backdrops under one parent, taps their buttons or
 * the space beside them, and checks which callbacks ran and what is left in the scene. The usual
 * path is to open, hold the object in a Ref, tap, check the callback, run a frame and then test
 * the Ref, which turns false once the object is gone. The input dialog also keeps its last name
 * and option between openings, so its tests use a fixture that resets both.
 */
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/Message.h"
#include "shell/MessageInput.h"
#include "shell/MessageNoTitle.h"
#include "shell/MessageOnlyClose.h"
#include "shell/WarningPanel.h"
#include "shell/WarningWindowClicked.h"
#include "tests/shell/ShellFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::Ref;
using engine::SceneObject;

// Returns the first Text found from the element downwards. The result is used unchecked, so the
// element must have one.
std::string LabelOf(SceneObject* element) {
    return element->GetComponentInChildren<engine::Text>()->text;
}

// Every dialog calls the pressed button's callback, and only that one, and then goes away.
TEST_F(ShellTest, EachDialogCallsThePressedButtonsCallbackAndCloses) {
    using Open = std::function<SceneObject*(std::string & called)>;
    // The dialog is not taken from Show here but picked as the parent's last child, which works
    // because a new dialog opens on top of its siblings.
    const Open message = [this](std::string& called) {
        app::Message::Show(
            "Title", "Content", parent(), [&] { called += "cancle"; }, [&] { called += "ok"; });
        return parent()->GetChild(parent()->childCount() - 1)->gameObject();
    };
    const Open noTitle = [this](std::string& called) {
        return app::MessageNoTitle::Show(
                   "a", "b", "c", parent(), [&] { called += "cancle"; }, [&] { called += "ok"; })
            ->gameObject();
    };
    const Open input = [this](std::string& called) {
        auto* dialog = app::MessageInput::Show(
            "t", "My room", "b", "c", parent(), [&] { called += "cancle"; },
            [&](const std::string& name, const std::string&) { called += "ok:" + name; }, nullptr);
        return dialog->gameObject();
    };
    const Open onlyClose = [this](std::string& called) {
        return app::MessageOnlyClose::Show(parent(), [&] { called += "close"; })->gameObject();
    };
    // open refers to one of the local functions above, so these must outlive the table.
    struct Case {
        const char* member;
        const Open& open;
        const char* button;
        const char* called;
    };
    // MessageInput has two ways out that count as cancelling: Button_Close runs the same callback
    // as Button_Cancle.
    const Case cases[] = {
        {"Message", message, "Button_Cancle", "cancle"},
        {"Message", message, "Button_Ok", "ok"},
        {"MessageNoTitle", noTitle, "Button_Cancle", "cancle"},
        {"MessageNoTitle", noTitle, "Button_GoOn", "ok"},
        {"MessageInput", input, "Button_Cancle", "cancle"},
        {"MessageInput", input, "Button_Close", "cancle"},
        {"MessageInput", input, "Button_GoOn", "ok:My room"},
        {"MessageOnlyClose", onlyClose, "Button_Close", "close"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " " + c.button);
        // Starts empty for each row and callbacks append to it, so a second call or a wrong button
        // would show up as a longer or different text.
        std::string called;
        Ref<SceneObject> object(c.open(called));
        ASSERT_TRUE(object);
        EXPECT_EQ(object->transform()->parent(), parent());
        ASSERT_TRUE(Tap(object->Find(c.button)));
        EXPECT_EQ(called, c.called);
        // The callback has to be done when Tap returns, but the object is only expected to be gone
        // after a frame.
        harness.Frame();
        EXPECT_FALSE(object);
    }
}

TEST_F(ShellTest, DialogsShowTheirTextsAndOpenAboveWhatIsThere) {
    auto* noTitle =
        app::MessageNoTitle::Show("tip_exitEditor", "quit", "continueDesign", parent(), nullptr, nullptr);
    EXPECT_EQ(noTitle->transform()->GetSiblingIndex(), parent()->childCount() - 1);
    // MessageNoTitle shows its texts with a "!" that the arguments lack, the fixture's mark of a
    // translated text. Message, further down, shows title and content as given.
    EXPECT_EQ(noTitle->Text_Contont->text, "tip_exitEditor!");
    EXPECT_EQ(LabelOf(noTitle->Button_Cancle->gameObject()), "quit!");
    EXPECT_EQ(LabelOf(noTitle->Button_GoOn->gameObject()), "continueDesign!");

    // A second message above the first wires its own buttons.
    std::string called;
    // Both messages have children of the same names. If the second wired the first one's button,
    // tapping its own Button_Ok would leave called empty.
    app::Message::Show("First", "one", parent(), nullptr, [&] { called += "first"; });
    app::Message::Show("Second", "two", parent(), nullptr, [&] { called += "second"; });
    SceneObject* second = parent()->GetChild(parent()->childCount() - 1)->gameObject();
    EXPECT_EQ(LabelOf(second->Find("Text_Title")), "Second");
    EXPECT_EQ(LabelOf(second->Find("Text_Contont")), "two");
    ASSERT_TRUE(Tap(second->Find("Button_Ok")));
    EXPECT_EQ(called, "second");
}

TEST_F(ShellTest, DialogsWithoutCallbacksStillClose) {
    Ref<SceneObject> object(
        app::MessageNoTitle::Show("a", "b", "c", parent(), nullptr, nullptr)->gameObject());
    ASSERT_TRUE(Tap(object->Find("Button_GoOn")));
    harness.Frame();
    EXPECT_FALSE(object);
}

// The saved name and the option index are shared by all input dialogs and outlive them. A fixture
// object is constructed for each test, so clearing them in the constructor keeps one test's choice
// out of the next.
struct MessageInputTest : ShellTest {
    MessageInputTest() {
        app::MessageInput::saveName().clear();
        app::MessageInput::index_dropdown() = 0;
    }
    // confirmed is captured by reference and typed as a pointer, so both must live as long as the
    // dialog can be tapped or edited. Each confirmation is stored as "name|option", for example
    // "Loft|diningroom!". Without typed the dialog gets an empty change action.
    app::MessageInput* Open(std::vector<std::string>& confirmed, std::vector<std::string>* typed = nullptr) {
        return app::MessageInput::Show(
            "draft", "", "cancle", "sure", parent(), nullptr,
            [&confirmed](const std::string& name, const std::string& option) {
                confirmed.push_back(name + "|" + option);
            },
            typed ? [typed](const std::string& text) { typed->push_back(text); }
                  : app::MessageInput::ChangeAction{});
    }
};

TEST_F(MessageInputTest, OpensWithTranslatedTextsAndTheFourRoomTypes) {
    std::vector<std::string> confirmed;
    std::vector<std::string> typed;
    auto* dialog = Open(confirmed, &typed);
    EXPECT_EQ(dialog->Text_Title->text, "draft!");
    EXPECT_EQ(dialog->Text_Contont->text(), "");
    // The first Text under the input field is its hint, which is filled in although the field's
    // own text is empty.
    EXPECT_EQ(LabelOf(dialog->Text_Contont->gameObject()), "tip_input_product_defauleName!");
    std::vector<std::string> options;
    for (const auto& option : dialog->dropdown->options())
        options.push_back(option.text);
    EXPECT_EQ(options, (std::vector<std::string>{"livingrooom!", "bedroom!", "diningroom!", "office!"}));
    dialog->Text_Contont->SetText("Hall");
    EXPECT_EQ(typed, (std::vector<std::string>{"Hall"}));
}

TEST_F(MessageInputTest, AnEmptyNameKeepsItOpenAndAChosenOptionIsRemembered) {
    std::vector<std::string> confirmed;
    auto* dialog = Open(confirmed);
    Ref<SceneObject> object(dialog->gameObject());
    // Options count from 0, so 2 is "diningroom!" in the list of four.
    dialog->dropdown->SetValue(2);
    ASSERT_TRUE(Tap(object->Find("Button_GoOn")));
    harness.Frame();
    ASSERT_TRUE(object);
    // The callback runs even with an empty name, which gives "|diningroom!"; only the closing is
    // held back. A caller therefore has to expect empty names.
    EXPECT_EQ(confirmed, (std::vector<std::string>{"|diningroom!"}));

    dialog->Text_Contont->SetText("Loft");
    ASSERT_TRUE(Tap(object->Find("Button_GoOn")));
    harness.Frame();
    EXPECT_FALSE(object);
    EXPECT_EQ(confirmed.back(), "Loft|diningroom!");
    EXPECT_EQ(app::MessageInput::saveName(), "Loft");

    // Left by its close button with another option: that one is selected next time.
    auto* next = Open(confirmed);
    // The index 2 comes from the dialog confirmed before, as nothing has been selected in this one
    // yet.
    EXPECT_EQ(next->dropdown->value(), 2);
    next->dropdown->SetValue(3);
    next->Text_Contont->SetText("Study");
    ASSERT_TRUE(Tap(next->gameObject()->Find("Button_Close")));
    harness.Frame();
    // Closing stores the name and the option just as confirming does, although no confirm callback
    // runs.
    EXPECT_EQ(app::MessageInput::saveName(), "Study");
    EXPECT_EQ(Open(confirmed)->dropdown->value(), 3);
}

TEST_F(ShellTest, MessageOnlyCloseLiesOnItsBackdrop) {
    int closed = 0;
    Ref<SceneObject> dialog(app::MessageOnlyClose::Show(parent(), [&] { ++closed; })->gameObject());
    // The backdrop is the sibling directly below the dialog, so it covers what was there before
    // without covering the dialog.
    SceneObject* behind = parent()->GetChild(dialog->transform()->GetSiblingIndex() - 1)->gameObject();
    Ref<app::WarningWindowClicked> backdrop(behind->GetComponent<app::WarningWindowClicked>());
    ASSERT_TRUE(backdrop);
    EXPECT_EQ(dialog->transform()->GetSiblingIndex(), parent()->childCount() - 1);

    // A tap beside the dialog lands on the backdrop: both go.
    const auto corners = engine::RectTransform::Of(*dialog).GetWorldCorners();
    engine::Input::BeginTouch(0, {corners[0].x - 20, corners[0].y - 20});
    harness.Frame();
    engine::Input::EndTouch(0);
    harness.Frame();
    harness.Frame();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(dialog);
    EXPECT_FALSE(backdrop);
}

TEST_F(ShellTest, MessageOnlyCloseClosedByItsButtonLeavesAnInertBackdrop) {
    int closed = 0;
    Ref<SceneObject> dialog(app::MessageOnlyClose::Show(parent(), [&] { ++closed; })->gameObject());
    Ref<SceneObject> backdrop(parent()->GetChild(dialog->transform()->GetSiblingIndex() - 1)->gameObject());
    ASSERT_TRUE(Tap(dialog->Find("Button_Close")));
    harness.Frame();
    EXPECT_FALSE(dialog);
    ASSERT_TRUE(backdrop);
    // Closing by the button takes the dialog's handler off the backdrop. The next tap on the
    // backdrop therefore finds no subscriber: closed stays at 1 and the backdrop stays in place.
    EXPECT_TRUE(backdrop->GetComponent<app::WarningWindowClicked>()->OnBackImageClicked.empty());
    ASSERT_TRUE(Tap(backdrop.get()));
    harness.Frame();
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(backdrop);
}

TEST_F(ShellTest, WarningPanelClosesOnATapOnlyWithAnAction) {
    // With a null action the panel cannot be tapped away, unlike MessageNoTitle, which closes
    // without callbacks too.
    Ref<SceneObject> stuck(app::WarningPanel::Show("Stop", parent(), nullptr)->gameObject());
    EXPECT_EQ(stuck->GetComponent<app::WarningPanel>()->Text_Contont->text, "Stop");
    ASSERT_TRUE(Tap(stuck.get()));
    harness.Frame();
    EXPECT_TRUE(stuck);

    int called = 0;
    Ref<SceneObject> closable(app::WarningPanel::Show("Go", parent(), [&] { ++called; })->gameObject());
    ASSERT_TRUE(Tap(closable.get()));
    harness.Frame();
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(closable);
}

TEST_F(ShellTest, BackdropWithoutSubscribersOnlyBlocksTaps) {
    // Made straight from the prefab, so no dialog has subscribed to it and a tap has nothing to
    // raise.
    Ref<SceneObject> backdrop(engine::Resources::Instantiate("Prefabs/ClickToCancle", parent()));
    auto* clicked = backdrop->GetComponent<app::WarningWindowClicked>();
    ASSERT_TRUE(clicked->warning_text);
    EXPECT_EQ(clicked->warning_text->text, "");
    ASSERT_TRUE(Tap(backdrop.get()));
    harness.Frame();
    EXPECT_TRUE(backdrop);
}

TEST_F(ShellTest, BackdropTapRaisesOnceAndRemovesItWithWhatStandsOnIt) {
    Ref<SceneObject> backdrop(engine::Resources::Instantiate("Prefabs/ClickToCancle", parent()));
    Ref<SceneObject> onIt(SceneObject::Create("panel"));
    // As a child of the backdrop the panel is destroyed along with it, with no handler of its own.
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
    // The return to the hub is counted before the next frame, so it happens within the tap and not
    // when the panel is removed.
    EXPECT_EQ(hub->returns, 1);
    harness.Frame();
    EXPECT_FALSE(panel);
}

} // namespace
