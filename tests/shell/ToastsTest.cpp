/*
 * Checks messages that appear over the shell and go after a delay, with their parent or by a tap.
 * The harness moves time on, and the delay tests look just before and just after the expected
 * moment. An engine Ref turns false when its object is destroyed, so it shows whether a message
 * has gone. LogPanelTest adds a press held in real time, and a recording host lists the calls made
 * to it.
 */
#include "engine/core/Screen.h"
#include "engine/platform/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/DelayedMessage.h"
#include "shell/HUDShowErrMsg.h"
#include "shell/LogPanel.h"
#include "shell/MyHUDTool.h"
#include "shell/TitleWarning.h"
#include "shell/WarningMessage.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/RecordingHost.h"

#include <functional>
#include <string>

namespace {

using engine::Ref;
using engine::SceneObject;

// Gives the newest child, as new ones are added at the end; parent must have at least one child.
SceneObject* LastChild(engine::Transform* parent) {
    return parent->GetChild(parent->childCount() - 1)->gameObject();
}

TEST_F(ShellTest, WarningMessageGoesAfterItsTimeAndThenCallsItsAction) {
    int called = 0;
    auto* toast = app::WarningMessage::Show("Saved", parent(), {0, 300, 0}, true, 2, [&] { ++called; });
    Ref<SceneObject> object(toast->gameObject());
    EXPECT_TRUE(app::WarningMessage::showing);
    EXPECT_EQ(toast->transform()->parent(), parent());
    EXPECT_EQ(toast->transform()->localPosition.y, 300);
    EXPECT_EQ(toast->Text_Contont->text, "Saved");
    harness.Advance(1.9);
    EXPECT_TRUE(object);
    EXPECT_EQ(called, 0);
    harness.Advance(0.2);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(object);
    EXPECT_FALSE(app::WarningMessage::showing);
}

TEST_F(ShellTest, WarningMessageThatStaysGoesWithItsParentAndAnEarlyEndDropsItsAction) {
    SceneObject* holder = SceneObject::Create("holder");
    holder->transform()->SetParent(parent(), false);
    // The time of 1 is passed even for a message that stays; it must have no effect during the 5
    // seconds below.
    Ref<SceneObject> staying(
        app::WarningMessage::Show("Hi", holder->transform(), {}, false, 1, nullptr)->gameObject());
    int called = 0;
    Ref<SceneObject> early(
        app::WarningMessage::Show("Bye", parent(), {}, true, 1, [&] { ++called; })->gameObject());
    // Destroyed before its second is over, so its action must not run, however long the test
    // waits.
    engine::Destroy(early.get());
    harness.Advance(5);
    EXPECT_TRUE(staying);
    EXPECT_EQ(called, 0);
    engine::Destroy(holder);
    harness.Frame();
    EXPECT_FALSE(staying);
    EXPECT_FALSE(app::WarningMessage::showing);
}

TEST_F(ShellTest, ToastsGoAfterTheirDelay) {
    struct Case {
        const char* name;
        std::function<void()> open;
        std::string text;
    };
    // The delayed message looks its key up in the fake hub, which adds the "!"; the error message
    // shows its text as given.
    const Case cases[] = {
        {"DelayedMessage", [this] { app::DelayedMessage::ShowMessage(parent(), "nopic", 1.5f); }, "nopic!"},
        {"ErrMsg", [this] { app::MyHUDTool::Instance()->ShowErrMsg(parent(), "Name empty", 1.5f); },
         "Name empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        // Fetched before any frame runs, while the new toast is the last child.
        Ref<SceneObject> toast(LastChild(parent()));
        EXPECT_EQ(toast->GetComponentInChildren<engine::Text>()->text, c.text);
        harness.Advance(1.4);
        EXPECT_TRUE(toast);
        harness.Advance(0.2);
        EXPECT_FALSE(toast);
    }
}

TEST_F(ShellTest, MyHUDToolIsOneObjectKeptAcrossSceneLoads) {
    app::MyHUDTool* tool = app::MyHUDTool::Instance();
    EXPECT_EQ(tool->gameObject()->name, "MyHUDTool");
    EXPECT_EQ(app::MyHUDTool::Instance(), tool);
    EXPECT_EQ(tool->gameObject()->scene().name(), "DontDestroyOnLoad");
}

TEST_F(ShellTest, HUDShowErrMsgHeightFollowsItsText) {
    auto* toast = engine::Resources::Instantiate("ErrMsg", parent())->GetComponent<app::HUDShowErrMsg>();
    toast->Init("x", 5);
    // Switched off so that the last check proves that SetHeight switches it on again.
    toast->Err_text->SetEnabled(false);
    engine::RectTransform::Of(*toast->Err_text->gameObject()).SetSizeDelta({0, 100});
    toast->SetHeight();
    // The text is stretched over the 200-unit toast: 300 high.
    EXPECT_FLOAT_EQ(toast->Background_rect->rect().height, 300 + 0.05f * engine::Screen::height());
    EXPECT_TRUE(toast->Err_text->enabled());
}

struct LogPanelTest : ShellTest {
    // A press on the panel held for `seconds` of real time, through the event system's touch input.
    void Press(SceneObject* panel, double seconds) {
        const auto corners = engine::RectTransform::Of(*panel).GetWorldCorners();
        const engine::Vector2 centre{(corners[0].x + corners[2].x) / 2,
                                     (corners[0].y + corners[2].y) / 2 - 600};
        engine::Input::BeginTouch(0, centre);
        // Frames of zero length let the event system see the touch begin and end. Only the clock
        // moves between them, so the length of the hold comes from real time and not from frame
        // time.
        harness.runtime().Frame(0);
        harness.clock().Advance(seconds);
        engine::Input::EndTouch(0);
        harness.runtime().Frame(0);
        harness.runtime().Frame(0);
    }
};

TEST_F(LogPanelTest, OnlyAPressLongerThanASecondShowsTheCopyField) {
    auto* panel = app::LogPanel::Show("line one\nline two", parent());
    EXPECT_EQ(panel->contentlabel->text, "line one\nline two");
    EXPECT_FALSE(panel->inputField->gameObject()->activeSelf());
    // A press of exactly one second is still too short; the limit itself does not count as longer.
    Press(panel->gameObject(), 1.0);
    EXPECT_FALSE(panel->inputField->gameObject()->activeSelf());
    Press(panel->gameObject(), 1.25);
    ASSERT_TRUE(panel->inputField->gameObject()->activeSelf());
    EXPECT_EQ(panel->inputField->text(), "line one\nline two");

    // This button closes only the field; the panel stays until its closebutton is tapped.
    ASSERT_TRUE(Tap(panel->closeinputbutton->gameObject()));
    EXPECT_FALSE(panel->inputField->gameObject()->activeSelf());
    Ref<SceneObject> object(panel->gameObject());
    ASSERT_TRUE(Tap(panel->closebutton->gameObject()));
    harness.Frame();
    EXPECT_FALSE(object);
}

TEST_F(ShellTest, TitleWarningStaysItsMinutesInSeconds) {
    SceneObject* banner = SceneObject::Create("banner");
    auto* warning = banner->AddComponent<app::TitleWarning>();
    // The value 2 counts as seconds here: the banner is still there after 1.9 and gone by 2.1.
    warning->minutes = 2;
    Ref<SceneObject> object(banner);
    harness.Frame();
    warning->StartRoutine(warning->StayMinutes());
    harness.Advance(1.9);
    EXPECT_TRUE(object);
    harness.Advance(0.2);
    EXPECT_FALSE(object);
}

TEST_F(ShellTest, TitleWarningMineHandsTheSessionBack) {
    // Made before Mine is called, so that it records both calls; the comparison below also fixes
    // their order and arguments.
    testing_support::RecordingHost host;
    SceneObject::Create("banner")->AddComponent<app::TitleWarning>()->Mine();
    using Call = testing_support::RecordingHost::Call;
    EXPECT_EQ(host.calls, (std::vector<Call>{{"GetDesignScheme", {""}}, {"Finish", {}}}));
}

} // namespace
