#pragma once

#include "editing/ProductsController.h"
#include "engine/core/Debug.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "framework/net/Connection.h"
#include "framework/net/Encrypt.h"
#include "scenes/MenuButtonsController.h"
#include "scenes/SceneBuildList.h"
#include "session/DataManager.h"
#include "shell/EventManager.h"
#include "tests/support/Harness.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/StandInServer.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace scenes_test {

// A design session on the examples' stored room (three views, two products), served by the
// stand-in server, up to the held load of the editor scene; Open lets the editor open. The engine
// log is kept in `log`.
class EditorSession {
  public:
    explicit EditorSession(test::Harness& harness) : harness(harness) {
        app::EventManager::ResetInstance();
        previous = engine::Debug::SetSink(
            [this](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
        examples = harness.resourceRoot().parent_path() / "examples";
        server.ServeCameraSetting(examples / "rooms" / "camerasetting.json");
        server.ServeFolder("/files/", examples);
        server.ServeDescriptions(examples / "catalogue" / "descriptions");
        host.language = std::string("1"); // a literal here trips a false -Wrestrict at -O2
        host.serverAddress = nlohmann::ordered_json{{"Tarnwell", server.ChannelAddress()},
                                                    {"Durrak", server.Address()},
                                                    {"File", server.Address() + "/files/"}}
                                 .dump();
        host.interfaceData =
            nlohmann::ordered_json{
                {"SceneIndex", 2}, {"uid", "u1"}, {"token", "t"}, {"type", "update"}, {"slide_page_id", "d9"}}
                .dump();
        Nubo::Encrypt::SetPublicKey(server.PublicKeyXml());
        Nubo::Connection::ServerConnect();
        // The start-up's warning panel would only hide what is tested.
        engine::Resources::RegisterTemplate("Prefabs/Panel_Warning",
                                            [this](engine::SceneObject&) { ++warnings; });
        engine::SceneManager::SetBuildList(app::SceneBuildList());
        engine::SceneManager::LoadScene(app::kEntryScene);
    }
    ~EditorSession() {
        engine::Debug::SetSink(previous);
        app::EventManager::ResetInstance();
    }
    EditorSession(const EditorSession&) = delete;
    EditorSession& operator=(const EditorSession&) = delete;

    // Until the hub holds the editor's load; then the load goes on without the loading screen. The
    // view-change hint that a room of several views opens with is closed unless asked to stay.
    bool Open(bool closeViewHint = true) {
        if (!harness.RunUntilReal(
                [] { return app::DataManager::Instance() && app::DataManager::Instance()->async; }))
            return false;
        app::DataManager& hub = *app::DataManager::Instance();
        hub.RemoveEvent();
        hub.async->allowSceneActivation = true;
        if (!harness.RunUntil([] { return engine::SceneManager::GetActiveScene().name() == "BoxTest"; }, 3))
            return false;
        if (closeViewHint) {
            harness.Frame();
            const app::ProductsController* products = app::ProductsController::Instance();
            const auto* menu = products && products->panel_Menu
                                   ? products->panel_Menu->GetComponent<app::MenuButtonsController>()
                                   : nullptr;
            if (menu && menu->littleWindowsController && menu->littleWindowsController->Panel_CanChangeView &&
                menu->littleWindowsController->Panel_CanChangeView->activeSelf())
                menu->littleWindowsController->CloseCanChangeViewWarning();
        }
        return true;
    }
    std::size_t Logged(const std::string& line) const {
        return static_cast<std::size_t>(std::count(log.begin(), log.end(), line));
    }

    test::Harness& harness;
    std::vector<std::string> log;
    int warnings = 0;
    std::filesystem::path examples;
    testing_support::StandInServer server;
    testing_support::RecordingHost host;

  private:
    engine::Debug::Sink previous;
};

} // namespace scenes_test
