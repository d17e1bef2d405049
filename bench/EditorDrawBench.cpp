// Milliseconds per frame of the editor screen at 1080 x 1920, drawn headless: the example room's
// stored design opened from the stand-in server, its products assembled, then frames stepped with
// the renderer drawing each one.
#include "engine/core/Debug.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "framework/net/Connection.h"
#include "framework/net/Encrypt.h"
#include "scenes/SceneBuildList.h"
#include "session/DataManager.h"
#include "shell/EventManager.h"
#include "tests/support/Harness.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/StandInServer.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

namespace {

void EditorScreen(benchmark::State& state) {
    app::EventManager::ResetInstance();
    test::Harness harness;
    const engine::Debug::Sink previous = engine::Debug::SetSink([](engine::LogLevel, std::string_view) {});
    testing_support::StandInServer server;
    const std::filesystem::path examples = harness.resourceRoot().parent_path() / "examples";
    server.ServeCameraSetting(examples / "rooms" / "camerasetting.json");
    server.ServeFolder("/files/", examples);
    server.ServeDescriptions(examples / "catalogue" / "descriptions");
    testing_support::RecordingHost host;
    host.language = "1";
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
    engine::Resources::RegisterTemplate("Prefabs/Panel_Warning", [](engine::SceneObject&) {});
    engine::Renderer renderer(harness.runtime());
    if (!renderer.active()) {
        state.SkipWithError("no GL context");
        return;
    }
    engine::SceneManager::SetBuildList(app::SceneBuildList());
    engine::SceneManager::LoadScene(app::kEntryScene);
    harness.RunUntilReal([] { return app::DataManager::Instance() && app::DataManager::Instance()->async; });
    if (app::DataManager* hub = app::DataManager::Instance(); hub && hub->async) {
        hub->RemoveEvent();
        hub->async->allowSceneActivation = true;
    }
    // The products are assembled over frames; drawing is measured once their meshes stop arriving.
    std::size_t shown = 0;
    int steady = 0;
    harness.RunUntilReal(
        [&] {
            const std::size_t now = engine::MeshRenderer::allRenderers().size();
            steady = now == shown ? steady + 1 : 0;
            shown = now;
            return shown > 0 && steady > 60;
        },
        20);
    for (auto _ : state)
        harness.Frame();
    state.counters["renderers"] = static_cast<double>(shown);
    engine::Debug::SetSink(previous);
    app::EventManager::ResetInstance();
}

BENCHMARK(EditorScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
