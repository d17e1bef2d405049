/*
 * Brings an AR session from the entry scene to the point where a test wants to begin, with a
 * scripted device, a local server and a recording host standing in for the real ones. Constructing
 * ARMode installs these and loads the entry scene; Open then runs frames until the AR scene is
 * active, and Ground runs on until the floor is found. The driver and panel pointers stay null
 * until Open has found them, so a test checks the result of Open or Ground before using either.
 * The log sink and the event manager are process-wide, so the destructor restores the one and
 * resets the other.
 */
#pragma once

#include "ar/ARButtonPanel.h"
#include "ar/ARScene.h"
#include "ar/DravelAR.h"
#include "catalogue/ProductItem.h"
#include "editing/ProductsController.h"
#include "editing/ProductsInfo.h"
#include "engine/ar/ARBackground.h"
#include "engine/ar/ARSession.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "framework/net/Connection.h"
#include "framework/net/Encrypt.h"
#include "models/ModelPool.h"
#include "scenes/SceneBuildList.h"
#include "session/DataManager.h"
#include "shell/EventManager.h"
#include "tests/support/Harness.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/SceneQuery.h"
#include "tests/support/StandInServer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace ar_test {

using Json = nlohmann::ordered_json;

// The camera looks down 40 degrees from 1.5 m; its centre ray meets the floor 1.79 m ahead.
inline const char* kScript = R"({"steps": [
    {"frame": 0, "tracking": "tracking", "feed": "feed.png",
     "device": {"position": [0, 1.5, 0], "rotation": [40, 0, 0]}},
    {"time": 3.6, "planes": [{"position": [0, 0, 2]}, {"position": [1, 0, 2]}]},
    {"time": 3.61, "planes": [{"position": [0, 0, 2]}]}]})";

// An AR session from the entry scene, served by the stand-in server, up to the open AR scene. The
// script plays the floor found at 3.6 s; the camera picture is plain green.
class ARMode {
  public:
    explicit ARMode(test::Harness& harness, const char* script = kScript) : harness(harness) {
        app::EventManager::ResetInstance();
        // The sink writes into this object's log, so it has to be put back before the object goes;
        // copying is deleted for the same reason.
        previous = engine::Debug::SetSink(
            [this](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
        // The script names feed.png and is parsed against this folder, so the picture is written
        // first.
        WriteFeed(harness.dataFolder() / "feed.png");
        std::string error;
        auto parsed = engine::ar::ARScript::Parse(script, harness.dataFolder(), error);
        // The default script lists two planes at 3.6 and one at 3.61, which lets a test see both
        // the frame that is passed over and the one that sets the ground.
        engine::ar::ARSession::SetScript(std::make_shared<engine::ar::ARScript>(*parsed));
        const auto examples = harness.resourceRoot().parent_path() / "examples";
        server.ServeDescriptions(examples / "catalogue" / "descriptions");
        server.ServeFolder("/files/", examples);
        host.language = std::string("1");
        host.serverAddress = Json{{"Tarnwell", server.ChannelAddress()},
                                  {"Durrak", server.Address()},
                                  {"Olvey", server.Address() + "/upload"},
                                  {"File", server.Address() + "/files/"}}
                                 .dump();
        host.interfaceData = Json{{"SceneIndex", 3}, {"uid", "u1"}, {"token", "t"}}.dump();
        Nubo::Encrypt::SetPublicKey(server.PublicKeyXml());
        Nubo::Connection::ServerConnect();
        engine::Resources::RegisterTemplate("Prefabs/Panel_Warning", [](engine::SceneObject&) {});
        engine::SceneManager::SetBuildList(app::SceneBuildList(app::BuildARScene));
        // Loading comes last, so the script, host data, connection and template are in place
        // before the scene's objects run.
        engine::SceneManager::LoadScene(app::kEntryScene);
    }
    ~ARMode() {
        engine::Debug::SetSink(previous);
        app::EventManager::ResetInstance();
    }
    ARMode(const ARMode&) = delete;
    ARMode& operator=(const ARMode&) = delete;

    static void WriteFeed(const std::filesystem::path& file) {
        engine::Texture2D picture(4, 4);
        picture.SetPixels(std::vector<engine::Color>(16, engine::Color::green()));
        const std::vector<std::uint8_t> png = picture.EncodePng();
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }

    // The scene open, its driver and panel found.
    bool Open() {
        // The hub and its pending load must both exist before they are used below; the hub is
        // tested first because it is created by the running scene.
        if (!harness.RunUntilReal(
                [] { return app::DataManager::Instance() && app::DataManager::Instance()->async; }))
            return false;
        app::DataManager& hub = *app::DataManager::Instance();
        hub.RemoveEvent();
        // The load is let through by hand, and the wait below ends once the scene has switched.
        hub.async->allowSceneActivation = true;
        if (!harness.RunUntil([] { return engine::SceneManager::GetActiveScene().name() == "DravelAR"; }, 3))
            return false;
        driver = test::FindInScene<app::DravelAR>();
        panel = driver ? driver->PanelARButton.get() : nullptr;
        return panel != nullptr;
    }
    // Open, then until the ground is found.
    bool Ground() {
        // Open must run first, since it sets the panel the condition reads. The limit of 5 leaves
        // room for planes that arrive at 3.6.
        return Open() &&
               harness.RunUntil([this] { return panel->State() == app::ARStatue::CheckPanelEnd; }, 5);
    }
    // Searches every line since construction; a match may come from an earlier step of the test.
    bool Logged(const std::string& part) const {
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }
    app::ProductsController& products() const { return *app::ProductsController::Instance(); }

    // A catalogue tile whose record has the footprint (mm) and no description.
    app::ProductItem* Tile(const std::string& id, engine::Vector3 size = {2000, 1000, 800}) {
        // Each call takes a new uid, so two tiles with the same id are still told apart.
        auto* tile = engine::SceneObject::Create("tile_" + id)->AddComponent<app::ProductItem>();
        tile->productItemData.id = id;
        tile->productItemData.type = "sku";
        tile->productItemData.Size = size;
        tile->productItemData.uid = app::ProductItemData::NextUid();
        return tile;
    }
    // The record of the placed product last listed.
    const app::ProductItemData* LastPlaced() const {
        // Null when nothing is placed, when the last entry is gone or when it carries no product
        // info.
        if (products().products.empty() || !products().products.back()) return nullptr;
        auto* info = products().products.back()->GetComponent<app::ProductsInfo>();
        return info ? info->productItemData.get() : nullptr;
    }

    test::Harness& harness;
    std::vector<std::string> log;
    testing_support::StandInServer server;
    testing_support::RecordingHost host;
    // Set by Open and borrowed from the scene.
    app::DravelAR* driver = nullptr;
    app::ARButtonPanel* panel = nullptr;

  private:
    engine::Debug::Sink previous;
};

} // namespace ar_test
