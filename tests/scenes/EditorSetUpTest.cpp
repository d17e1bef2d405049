/*
 * Opens the editor on the stored design and follows it from the finished build, through the
 * written draft, to leaving the scene. The steps share one session and build on each other: the
 * draft is read once the products are complete, and the hub is looked at again after the editor
 * scene is gone.
 */
#include "session/AutoSaveController.h"
#include "session/CameraSettingData.h"
#include "session/DataManager.h"
#include "tests/scenes/EditorSession.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

using app::DataManager;
using Json = nlohmann::ordered_json;

namespace {

// The editor opened on the examples' stored room: the design's products built and completed, the
// draft written 2 s after the scene is created, the hand-over to the model assembly heard once.
TEST(EditorSetUpTest, EditorOpensOnTheStoredDesign) {
    // Declared before the session, which keeps a reference to it and is destroyed first.
    test::Harness harness;
    scenes_test::EditorSession session(harness);
    ASSERT_TRUE(session.Open());
    DataManager& hub = *DataManager::Instance();
    const std::vector<std::string>& log = session.log;
    // Counts whole-line matches in the live log at each call, so a second report fails the check
    // for exactly one.
    const auto completed = [&] {
        return std::count(log.begin(), log.end(), "the design's 2 products are complete");
    };
    ASSERT_TRUE(harness.RunUntilReal([&] { return completed() > 0; }, 5, 10));
    EXPECT_EQ(completed(), 1);
    EXPECT_EQ(hub.LoginProductData->size(), 2u);
    EXPECT_EQ(session.warnings, 0);

    const std::filesystem::path draft = harness.dataFolder() / "data" / "u1";
    // Just past the 2 s delay.
    harness.Advance(2.1);
    ASSERT_TRUE(std::filesystem::exists(draft));
    const Json written = Json::parse(std::ifstream(draft));
    EXPECT_EQ(written["type"], "update");
    EXPECT_EQ(written["slide_page_id"], "d9");
    ASSERT_EQ(written["products"].size(), 2u);
    // Positions are stored as text, hence the quoted number.
    EXPECT_EQ(written["products"][1]["model_Position_z"], "1255");
    ASSERT_NE(app::AutoSaveController::Instance(), nullptr);
    EXPECT_TRUE(app::AutoSaveController::Instance()->begin);

    engine::SceneManager::LoadScene(app::kEntryScene);
    harness.Frame();
    harness.Frame();
    EXPECT_TRUE(hub.OnCameraSettingDataFinish.empty()) << "the editor's handler goes with it";
}

} // namespace
