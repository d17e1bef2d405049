/*
 * Runs the real scene loading with a recording host and checks what survives the switch to the AR
 * scene: the hub and the scene state remain the same objects, while the UI root belongs to the new
 * scene. Effects with no other visible trace are read from captured log lines. The way out goes
 * through the return button and its dialog, and is proved by the call the host receives.
 */
#include "ar/ARScene.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "scenes/SceneBuildList.h"
#include "session/DataManager.h"
#include "session/SceneDataController.h"
#include "shell/EventManager.h"
#include "shell/MessageNoTitle.h"
#include "shell/UIRoot.h"
#include "tests/support/Harness.h"
#include "tests/support/RecordingHost.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using app::DataManager;
using app::SceneDataController;

namespace {

// From the entry scene into AR mode on the hub's load, and back to the host through the return
// button's exit dialog.
TEST(ARScene, FromTheEntrySceneAndBack) {
    // The event manager is reset here and again at the end, so no listener passes between tests.
    app::EventManager::ResetInstance();
    test::Harness harness;
    testing_support::RecordingHost host;
    std::vector<std::string> log;
    const engine::Debug::Sink previous =
        engine::Debug::SetSink([&](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
    engine::SceneManager::SetBuildList(app::SceneBuildList(app::BuildARScene));
    host.language = std::string("1");
    // The product_id given here is what the log line about a preselected product reports later.
    host.interfaceData =
        nlohmann::ordered_json{{"SceneIndex", 3}, {"uid", "u1"}, {"product_id", "p1"}}.dump();
    engine::SceneManager::LoadScene(app::kEntryScene);
    ASSERT_TRUE(
        harness.RunUntil([] { return DataManager::Instance() && DataManager::Instance()->async; }, 3));
    DataManager& hub = *DataManager::Instance();
    SceneDataController* scene = SceneDataController::Instance();
    // Moved off the expected value, so that the 1 checked below shows the switch sets it.
    scene->screen_Change_width = 0.5f;
    int visits = 0;
    hub.OnDesignVisit.Add([&] { ++visits; });
    ASSERT_TRUE(
        harness.RunUntil([] { return engine::SceneManager::GetActiveScene().name() == "DravelAR"; }, 10));
    // The scene is active already; one more frame lets its objects run before they are checked.
    harness.Frame();
    EXPECT_EQ(hub.async, nullptr) << "the loading screen took the load";
    EXPECT_EQ(DataManager::Instance(), &hub) << "the hub and the scene state are kept";
    EXPECT_EQ(SceneDataController::Instance(), scene);
    EXPECT_EQ(scene->screen_Change_width, 1);
    EXPECT_EQ(visits, 1);
    ASSERT_NE(app::UIRoot::Instance(), nullptr);
    EXPECT_EQ(app::UIRoot::Instance()->gameObject()->scene().name(), "DravelAR")
        << "the scene has its own UI root";
    EXPECT_FALSE(app::UIRoot::Instance()->LoadingImage->gameObject()->activeSelf())
        << "no veil over the scene";
    EXPECT_NE(std::find(log.begin(), log.end(), "AR: preselected product p1"), log.end());

    engine::Button* leave = nullptr;
    for (engine::SceneObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
        if (root->name == "Canvas_AR") leave = root->Find("Button_Return")->GetComponent<engine::Button>();
    ASSERT_NE(leave, nullptr);
    harness.Advance(3.5); // the panel binds its buttons once the search begins
    leave->onClick.Raise();
    auto* dialog =
        app::UIRoot::Instance()->Center->gameObject()->GetComponentInChildren<app::MessageNoTitle>();
    ASSERT_NE(dialog, nullptr);
    // Cancelling is the answer that leaves, as the Finish count below shows.
    dialog->action_cancle();
    // The host is called at the end of the frame, not inside the dialog's action.
    harness.Frame();
    // Counted rather than searched for, so a second Finish would fail the test.
    EXPECT_EQ(
        std::count(host.calls.begin(), host.calls.end(), testing_support::RecordingHost::Call{"Finish", {}}),
        1);
    EXPECT_NE(std::find(log.begin(), log.end(), "------------CallIosMethod-------------ExitTolka  success"),
              log.end());
    engine::Debug::SetSink(previous);
    app::EventManager::ResetInstance();
}

} // namespace
