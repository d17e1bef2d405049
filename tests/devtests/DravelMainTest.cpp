/*
 * Drives the launcher through its own buttons and checks what comes out: log lines, the active
 * scene, the session's scene index, an outline, a dialog and rulers. The fixture registers the
 * scenes, OpenLauncher loads the launcher and returns its component, and Press clicks a button and
 * runs a frame so that the effect can be checked. Time and frames move only through the shared
 * harness, so a test opens the launcher first and then presses. The test of missing objects calls
 * the handlers directly, since its bare scene has no working buttons.
 */
#include "devtests/DravelMain.h"

#include "devtests/LauncherScene.h"
#include "editing/ProductHighlightingController.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Highlighter.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "scenes/ScrollViewRuler.h"
#include "session/DataManager.h"
#include "shell/MessageNoTitle.h"
#include "shell/UIRoot.h"
#include "tests/support/Harness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneQuery.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace app {
namespace {

// The launcher scene beside empty scenes under the names it switches to.
class DravelMainTest : public testing::Test {
  protected:
    DravelMainTest() {
        std::vector<engine::SceneBuild> scenes = {
            {0, "Loading", [] {}}, {1, "BoxTest", [] {}}, {2, "DravelAR", [] {}}};
        // The empty scenes take indices 0 to 2 and the launcher's scenes keep the indices they
        // bring.
        for (engine::SceneBuild& scene : LauncherScenes())
            scenes.push_back(std::move(scene));
        engine::SceneManager::SetBuildList(std::move(scenes));
    }

    DravelMain* OpenLauncher() {
        engine::SceneManager::LoadScene(kLauncherScene);
        // The load needs frames to take effect, so the lookup comes after them. If it still finds
        // nothing, the null goes to the caller, which must check it.
        harness.Frame();
        harness.Frame();
        return Launcher();
    }

    static DravelMain* Launcher() { return test::FindInScene<DravelMain>(false); }

    // Taps the button through the UI as a user would.
    void Press(const engine::Ref<engine::Button>& button) {
        // A failed ASSERT leaves only this helper, and the calling test carries on with its next
        // statement.
        ASSERT_TRUE(button);
        ASSERT_TRUE(engine::EventSystem::current()->Click(button->gameObject()));
        harness.Frame();
    }

    // As a member it is built before the constructor's body runs, and each test gets a new one.
    test::Harness harness;
};

TEST_F(DravelMainTest, TheRoutineTestLogsTenLinesHalfASecondApartThenItsEnd) {
    DravelMain* launcher = OpenLauncher();
    ASSERT_NE(launcher, nullptr);
    struct Line {
        std::string text;
        float time;
    };
    std::vector<Line> lines;
    // The sink holds a reference to lines, so the previous sink must be back before this test
    // returns. A failed ASSERT in Press does not skip that step, as it ends only Press.
    const engine::Debug::Sink previous = engine::Debug::SetSink([&](engine::LogLevel, std::string_view line) {
        if (line.starts_with("---")) lines.push_back({std::string(line), engine::Time::time()});
    });
    Press(launcher->Button_StartCoroutineManager);
    // Ten lines half a second apart span nine gaps, 4.5 seconds, so 6 seconds leave room for the
    // two closing lines.
    harness.Advance(6);
    engine::Debug::SetSink(previous);

    // Ten repeated lines and two closing ones. This has to be an ASSERT, because the checks below
    // index up to 11.
    ASSERT_EQ(lines.size(), 12u);
    for (std::size_t k = 0; k < 10; ++k) {
        EXPECT_EQ(lines[k].text, "-------1----------");
        if (k > 0) {
            // A wait can end only on a frame, so a gap may be off by up to one frame time.
            EXPECT_NEAR(lines[k].time - lines[k - 1].time, 0.5, test::Harness::kFrameTime + 1e-4);
        }
    }
    EXPECT_EQ(lines[10].text, "-------2----------");
    EXPECT_EQ(lines[11].text, "------------3---------false");
    EXPECT_EQ(launcher->num, 10);
}

TEST_F(DravelMainTest, SceneButtonsSwitchScenesAndOnlyTheEditorButtonSetsTheSceneIndex) {
    // The design session's hub, kept from starting a session.
    engine::SceneObject* hub = engine::SceneObject::Create("DataManager");
    // This pointer is used again after several scene loads, so the hub has to outlive them.
    auto* session = hub->AddComponent<DataManager>();
    session->SetEnabled(false);
    const struct {
        // A pointer to member, because each row opens a new launcher and needs the button of that
        // instance.
        engine::Ref<engine::Button> DravelMain::*button;
        const char* scene;
        int sceneIndex;
    } cases[] = {{&DravelMain::Button_BoxTest, "BoxTest", 7},
                 {&DravelMain::Button_AR, "DravelAR", 7},
                 {&DravelMain::Button_AddModel, "Loading", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        // Set again for each row: a final 7 means the button left the index alone, and 2 means it
        // wrote it.
        session->sceneIndex = 7;
        DravelMain* launcher = OpenLauncher();
        ASSERT_NE(launcher, nullptr);
        Press(launcher->*c.button);
        // Press has run one frame already; this one lets the requested scene become the active
        // one.
        harness.Frame();
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), c.scene);
        EXPECT_EQ(session->sceneIndex, c.sceneIndex);
    }
}

TEST_F(DravelMainTest, MissingObjectsAreLogLinesAndTheOtherButtonsStillWork) {
    // Replaces the list from the constructor, so index 0 now means this scene and no longer
    // Loading.
    engine::SceneManager::SetBuildList(
        {{0, "bare", [] {
              engine::SceneObject::Create("Button_Close"); // no button on it
              engine::SceneObject::Create("DravelMain")->AddComponent<DravelMain>();
          }}});
    // Capture starts before the load, because the lines about missing objects are written while
    // the scene starts up.
    test::LogCapture log;
    engine::SceneManager::LoadScene(0);
    harness.Frame();
    harness.Frame();
    EXPECT_TRUE(log.contains("\"Button_Close\" is no button"));
    for (const char* name : {"UIButtons", "Button_AddModel", "Button_MessageInput"})
        EXPECT_TRUE(log.contains(std::string("no object \"") + name + "\"")) << name;

    DravelMain* launcher = Launcher();
    ASSERT_NE(launcher, nullptr);
    launcher->OnClose();          // no ScanTip
    launcher->OnAddModel();       // no session, no loading controller
    launcher->OnMessageNoTitle(); // no UI root
    launcher->OnRelatedGoods();   // no strip, so its listener must not stay behind
    launcher->OnRelatedGoods();
    harness.Frame();
    EXPECT_TRUE(log.contains("111"));
    EXPECT_TRUE(log.contains("ScanTip has no product outline"));
    EXPECT_TRUE(log.contains("no loading controller"));
    // Had the first OnRelatedGoods call left its listener registered, the second would have
    // reported an open strip.
    EXPECT_FALSE(log.contains("related-goods strip is already open"));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "bare");
}

TEST_F(DravelMainTest, TheOutlineAndDialogButtonsActOnTheLauncher) {
    DravelMain* launcher = OpenLauncher();
    ASSERT_NE(launcher, nullptr);
    // Three different texts, so the log shows which one GoOn leads to: param3 and not param2.
    launcher->param1 = "content";
    launcher->param2 = "no";
    launcher->param3 = "yes";
    test::LogCapture log;
    Press(launcher->Button_Close);
    ASSERT_TRUE(launcher->ScanTip);
    EXPECT_TRUE(ProductHighlightingController::OutlineOf(*launcher->ScanTip).constant);

    Press(launcher->Button_MessageNoTitle);
    harness.Frame();
    MessageNoTitle* dialog = test::FindInScene<MessageNoTitle>(false);
    ASSERT_NE(dialog, nullptr);
    Press(dialog->Button_GoOn);
    // Compares whole lines, so a longer line that merely contains "no" is not counted.
    const auto said = [&](const char* line) { return std::count(log.lines.begin(), log.lines.end(), line); };
    EXPECT_EQ(said("yes"), 1);
    EXPECT_EQ(said("no"), 0);
}

TEST_F(DravelMainTest, EachRulerClickOpensARulerAndTheChangeButtonSetsOnlyTheNewest) {
    DravelMain* launcher = OpenLauncher();
    ASSERT_NE(launcher, nullptr);
    test::LogCapture log;
    Press(launcher->Button_ScrollViewRuler_Change); // before any ruler: a log line, nothing else
    EXPECT_TRUE(log.contains("no ruler open to change"));

    Press(launcher->Button_ScrollViewRuler_Show);
    // Copied now, because the next click on Show points scrollViewRuler at the newer ruler.
    const engine::Ref<ScrollViewRuler> first = launcher->scrollViewRuler;
    Press(launcher->Button_ScrollViewRuler_Show);
    const engine::Ref<ScrollViewRuler> second = launcher->scrollViewRuler;
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    ASSERT_NE(first.get(), second.get());
    EXPECT_EQ(first->transform()->parent(), UIRoot::Instance()->Center.get());
    EXPECT_EQ(std::make_pair(first->ValueM, first->ValueCM), std::make_pair(3, 7));

    Press(launcher->Button_ScrollViewRuler_Change);
    EXPECT_EQ(std::make_pair(second->ValueM, second->ValueCM), std::make_pair(2, 8));
    // 2 m 8 cm is 2 * 100 + 8 = 208 cm, so the feet and inches on the ruler must agree with the
    // conversion of 208.
    EXPECT_EQ(ScrollViewRuler::ToImperial(208).feet, second->ValueINFT);
    EXPECT_EQ(ScrollViewRuler::ToImperial(208).inches, second->ValueINCH);
    // The older ruler keeps its opening value of 3 m 7 cm, which shows that the change reached
    // only the newest one.
    EXPECT_EQ(std::make_pair(first->ValueM, first->ValueCM), std::make_pair(3, 7));
}

} // namespace
} // namespace app
