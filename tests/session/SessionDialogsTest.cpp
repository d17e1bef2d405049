/*
 * Plays through the questions a session puts to the user: whether to restore a local draft,
 * whether to leave after the back key, and what follows a failed start. A test puts up the UI root
 * and writes a draft file before it creates the hub, because one frame later the hub has already
 * decided whether to ask. Buttons are pressed by raising their click events, and the outcome is
 * read from the hub, the data folder, the server's posts and the host's recorded calls.
 */
#include "engine/platform/Input.h"
#include "engine/ui/Text.h"
#include "session/SceneDataController.h"
#include "shell/MessageNoTitle.h"
#include "shell/WarningWindowClicked.h"
#include "tests/session/SessionFixture.h"

#include <algorithm>
#include <stdexcept>

using app::DataManager;
using app::MessageNoTitle;
using app::SceneDataController;
using session_test::Json;

namespace {

constexpr const char* kCameraSetting = "/fennick/bcamerasettingmax/getCameraSettingbyid";

class SessionDialogsTest : public session_test::SessionTest {
  protected:
    // Searches below the UI root, so WithUI has to come first.
    std::vector<MessageNoTitle*> Dialogs() {
        return app::UIRoot::Instance()->gameObject()->GetComponentsInChildren<MessageNoTitle>();
    }
    // The key is held for one frame and released for another, so that repeated calls count as
    // separate presses.
    void PressBack() {
        engine::Input::SetKey(engine::KeyCode::Escape, true);
        harness().Frame();
        engine::Input::SetKey(engine::KeyCode::Escape, false);
        harness().Frame();
    }
    // A failed ASSERT here leaves this helper and not the calling test. The frame after the click
    // lets the dialog close before the caller looks.
    void Click(engine::Ref<engine::Button> button) {
        ASSERT_TRUE(button);
        button->onClick.Raise();
        harness().Frame();
    }
    int Finishes() const {
        return static_cast<int>(std::count(host.calls.begin(), host.calls.end(),
                                           testing_support::RecordingHost::Call{"Finish", {}}));
    }
};

// The host asks for AR; the user's draft may take the session to the editor instead.
TEST_F(SessionDialogsTest, LocalDraftOfferedThenDeclinedOrRestored) {
    // The record and the draft disagree on type and add_type, so the values posted later show
    // which of the two was used.
    const Json record = {
        {"SceneIndex", 3}, {"uid", "u1"}, {"token", "t"}, {"type", "add"}, {"add_type", "soft"}};
    const Json draft = {{"add_type", "hard"},
                        {"type", "update"},
                        {"savename", "Mine"},
                        {"slide_page_id", "d5"},
                        {"products", Json::array()}};
    // Declining deletes the draft and goes on with the host's request. Restoring keeps the file
    // and switches to the editor. Agreeing to restore a file that is not JSON ends like declining:
    // the file goes and the session starts as asked.
    const struct {
        const char* what;
        std::string file;
        bool restore;
        bool restored, fileKept;
    } cases[] = {
        {"declined", draft.dump(), false, false, false},
        {"restored", draft.dump(), true, true, true},
        {"restored but unreadable", "{not json", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh data folder keeps one case's draft from the next, and the UI root must be made
        // after this because it belongs to the new run.
        Restart();
        WithUI();
        server.OnPath(kCameraSetting,
                      [](const std::string&) { return testing_support::StandInServer::Val({}); });
        const std::size_t posts = server.Posts().size();
        // The draft is a file named after the user id, with no extension, and must exist before
        // the hub looks for it.
        session_test::WriteFile(DataFolder() / "u1", c.file);
        DataManager* hub = CreateHub(record);
        harness().Frame();

        const std::vector<MessageNoTitle*> offered = Dialogs();
        ASSERT_EQ(offered.size(), 1u);
        EXPECT_EQ(offered[0]->Text_Contont->text, hub->getLanguageValue("haslocaldata"));
        EXPECT_EQ(hub->async, nullptr) << "the session waits for the answer";
        Click(c.restore ? offered[0]->Button_GoOn : offered[0]->Button_Cancle);
        EXPECT_TRUE(Dialogs().empty());

        EXPECT_EQ(hub->uselocaldata, c.restored);
        EXPECT_EQ(std::filesystem::exists(DataFolder() / "u1"), c.fileKept);
        if (c.restored) {
            // The host asked for scene 3, "AR"; the restored draft takes the hub to scene 2,
            // "Editor".
            EXPECT_EQ(hub->sceneIndex, 2);
            EXPECT_EQ(hub->localedata->savename, "Mine");
            ASSERT_TRUE(Until([&] { return server.Posts().size() > posts; }));
            // The draft's slide_page_id is posted as "id", along with its own type and add_type in
            // place of the host's "add" and "soft".
            const Json sent = Json::parse(server.Posts().back().body);
            EXPECT_EQ(sent["id"], "d5");
            EXPECT_EQ(sent["type"], "update");
            EXPECT_EQ(sent["add_type"], "hard");
            EXPECT_EQ(hub->type, "update");
            EXPECT_EQ(hub->slide_page_id, "d5");
        } else {
            EXPECT_EQ(hub->sceneIndex, 3);
            EXPECT_NE(hub->async, nullptr) << "the session goes on as the host asked";
            EXPECT_EQ(server.Posts().size(), posts);
        }
    }
}

TEST_F(SessionDialogsTest, DraftThatCannotBeOfferedIsKept) {
    WithUI();
    // Must follow WithUI, which registers the shell's own templates and would overwrite this one.
    // The throw makes building the question fail, and the session has to go on with the draft
    // untouched.
    engine::Resources::RegisterTemplate("Prefabs/Common/MessageNoTitle", [](engine::SceneObject&) {
        throw std::runtime_error("broken template");
    });
    session_test::WriteFile(DataFolder() / "u1", "{}");
    DataManager* hub = CreateHub({{"SceneIndex", 3}, {"uid", "u1"}});
    harness().Frame();
    app::RegisterShellTemplates();
    EXPECT_NE(hub->async, nullptr) << "the session does not wait for a question never asked";
    EXPECT_FALSE(hub->uselocaldata);
    EXPECT_TRUE(std::filesystem::exists(DataFolder() / "u1"));
}

TEST_F(SessionDialogsTest, UserIdThatLeavesTheDataFolderNamesNoDraft) {
    WithUI();
    // The file lies exactly where "../evil" leads from the data folder, so simply joining the
    // names would find a draft and ask about it.
    session_test::WriteFile(harness().dataFolder() / "evil", "{}");
    DataManager* hub = CreateHub({{"SceneIndex", 3}, {"uid", "../evil"}});
    harness().Frame();
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_NE(hub->async, nullptr);
    EXPECT_TRUE(std::filesystem::exists(harness().dataFolder() / "evil"));
    EXPECT_TRUE(Logged("the user id cannot name a file in the data folder"));
}

TEST_F(SessionDialogsTest, BackKeyOpensOneLeaveDialog) {
    WithUI();
    SceneDataController& scene = *SceneDataController::Instance();
    scene.escBtn_canuse = false;
    PressBack();
    EXPECT_TRUE(Dialogs().empty()) << "the back key is off while the session starts";

    scene.escBtn_canuse = true;
    // The first press opens the dialog and turns escBtn_canuse off; the next two find it off and
    // do nothing.
    for (int i = 0; i < 3; ++i)
        PressBack();
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_FALSE(scene.escBtn_canuse);
    EXPECT_EQ(Dialogs()[0]->Text_Contont->text, "tip_exitEditor") << "no hub: the key itself";

    // Going on must remove the backdrop with the dialog and turn the back key on again, or the
    // next press could not open a new one.
    Click(Dialogs()[0]->Button_GoOn); // "continueDesign"
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_TRUE(
        app::UIRoot::Instance()->gameObject()->GetComponentsInChildren<app::WarningWindowClicked>().empty());
    EXPECT_TRUE(scene.escBtn_canuse);
    EXPECT_EQ(Finishes(), 0);

    PressBack();
    auto backdrops =
        app::UIRoot::Instance()->gameObject()->GetComponentsInChildren<app::WarningWindowClicked>();
    ASSERT_EQ(backdrops.size(), 1u);
    // A tap on the backdrop counts as going on: the dialog closes and the session is not left.
    backdrops[0]->OnPointerClick({}); // a tap beside the dialog
    harness().Frame();
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_TRUE(scene.escBtn_canuse);

    PressBack();
    // The one Finish at the end belongs to this click; the two earlier ways out added none.
    Click(Dialogs()[0]->Button_Cancle); // "quit"
    EXPECT_TRUE(scene.escBtn_canuse);
    EXPECT_EQ(Finishes(), 1);
}

TEST_F(SessionDialogsTest, WarningPanelHidesTheVeilAndLetsTheUserLeave) {
    app::UIRoot& root = WithUI();
    app::RegisterShellTemplates(); // the real panel
    // A 503 reply makes the camera-setting request fail, which must take the loading veil away and
    // put the panel up.
    server.OnPath(kCameraSetting, [](const std::string&) {
        return testing_support::StandInServer::Reply{503, "busy", "text/plain"};
    });
    CreateHub({{"SceneIndex", 2}, {"uid", "u1"}, {"token", "t"}, {"slide_page_id", "d1"}});
    harness().Frame();
    ASSERT_TRUE(root.LoadingImage);
    engine::SceneObject* percent =
        root.LoadingImage->gameObject()->GetComponentInChildren<engine::Text>(true)->gameObject();
    EXPECT_TRUE(percent->activeSelf()) << "the percentage is shown while the session starts";
    // The reply comes over the loopback server in real time, so the panel is looked for once the
    // veil is hidden.
    ASSERT_TRUE(Until([&] { return !root.LoadingImage->gameObject()->activeSelf(); }));
    engine::SceneObject* panel = root.gameObject()->Find("Panel_Warning");
    ASSERT_NE(panel, nullptr);
    // The back key works again after the failed start, so the panel's button is not the one way
    // out.
    EXPECT_TRUE(SceneDataController::Instance()->escBtn_canuse);
    panel->Find("Panel/Button_Ok")->GetComponent<engine::Button>()->onClick.Raise();
    EXPECT_EQ(Finishes(), 1);
}

} // namespace
