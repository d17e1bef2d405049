#include "engine/core/Debug.h"
#include "engine/resources/Resources.h"
#include "framework/net/Connection.h"
#include "framework/net/Encrypt.h"
#include "scenes/SceneBuildList.h"
#include "session/AutoSaveController.h"
#include "session/CameraSettingData.h"
#include "session/DataManager.h"
#include "session/SceneDataController.h"
#include "shell/EventManager.h"
#include "tests/support/Harness.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/StandInServer.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

using app::DataManager;
using Json = nlohmann::ordered_json;

namespace {

// The editor opened on the examples' stored room: the design's products built and completed, the
// draft written 2 s after the scene is created, the hand-over to the model assembly heard once.
TEST(EditorSetUpTest, EditorOpensOnTheStoredDesign) {
    app::EventManager::ResetInstance();
    test::Harness harness;
    std::vector<std::string> log;
    const engine::Debug::Sink previous =
        engine::Debug::SetSink([&](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
    testing_support::StandInServer server;
    const std::filesystem::path examples = harness.resourceRoot().parent_path() / "examples";
    server.ServeCameraSetting(examples / "rooms" / "camerasetting.json");
    server.ServeFolder("/files/", examples);
    testing_support::RecordingHost host;
    host.language = "1";
    host.serverAddress = Json{{"Tarnwell", server.ChannelAddress()},
                              {"Durrak", server.Address()},
                              {"File", server.Address() + "/files/"}}
                             .dump();
    host.interfaceData =
        Json{{"SceneIndex", 2}, {"uid", "u1"}, {"token", "t"}, {"type", "update"}, {"slide_page_id", "d9"}}
            .dump();
    Nubo::Encrypt::SetPublicKey(server.PublicKeyXml());
    Nubo::Connection::ServerConnect();
    // The start-up's warning panel would only hide what is tested here.
    int warnings = 0;
    engine::Resources::RegisterTemplate("Prefabs/Panel_Warning", [&](engine::SceneObject&) { ++warnings; });
    engine::SceneManager::SetBuildList(app::SceneBuildList());
    engine::SceneManager::LoadScene(app::kEntryScene);

    ASSERT_TRUE(
        harness.RunUntilReal([] { return DataManager::Instance() && DataManager::Instance()->async; }));
    DataManager& hub = *DataManager::Instance();
    hub.RemoveEvent();
    hub.async->allowSceneActivation = true;
    ASSERT_TRUE(
        harness.RunUntil([] { return engine::SceneManager::GetActiveScene().name() == "BoxTest"; }, 3));
    const auto completed = [&] {
        return std::count(log.begin(), log.end(), "the design's 2 products are complete");
    };
    ASSERT_TRUE(harness.RunUntilReal([&] { return completed() > 0; }, 5, 10));
    EXPECT_EQ(completed(), 1);
    EXPECT_EQ(hub.LoginProductData->size(), 2u);
    EXPECT_EQ(warnings, 0);

    const std::filesystem::path draft = harness.dataFolder() / "data" / "u1";
    harness.Advance(2.1);
    ASSERT_TRUE(std::filesystem::exists(draft));
    const Json written = Json::parse(std::ifstream(draft));
    EXPECT_EQ(written["type"], "update");
    EXPECT_EQ(written["slide_page_id"], "d9");
    ASSERT_EQ(written["products"].size(), 2u);
    EXPECT_EQ(written["products"][1]["model_Position_z"], "1255");
    ASSERT_NE(app::AutoSaveController::Instance(), nullptr);
    EXPECT_TRUE(app::AutoSaveController::Instance()->begin);

    engine::SceneManager::LoadScene(app::kEntryScene);
    harness.Frame();
    harness.Frame();
    EXPECT_TRUE(hub.OnCameraSettingDataFinish.empty()) << "the editor's handler goes with it";
    engine::Debug::SetSink(previous);
    app::EventManager::ResetInstance();
}

} // namespace
